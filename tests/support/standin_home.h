#pragma once

#include "common/platform/macos_tool_paths.h"
#include "macos_standins/standin_state.h"

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A temporary application home for the stand-ins of the macOS tools: tests seed their
// state, run the application's code against them and read back state and journal.
class StandinHome {
public:
    using Json = nlohmann::ordered_json;

    QString path() const { return m_dir.path(); }
    QString statePath() const { return m_dir.filePath(QStringLiteral("macos_standins.json")); }
    MacosToolPaths tools() const { return MacosToolPaths::platformDefault(); }
    QHash<QString, QString> environment() const { return MacosToolPaths::environmentFor(path()); }

    // The state a fresh home starts with, as the stand-ins create it.
    static Json defaultState() { return standin::defaultState(); }

    void writeState(const Json &state) const
    {
        QFile file(statePath());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QByteArray::fromStdString(state.dump(2)));
    }

    Json state() const
    {
        QFile file(statePath());
        if (!file.open(QIODevice::ReadOnly))
            return defaultState();
        return Json::parse(file.readAll().toStdString());
    }

    Json service(const std::string &name) const
    {
        const Json current = state();
        for (const auto &entry : current["services"]) {
            if (entry["name"] == name)
                return entry;
        }
        return {};
    }

    // Argument lists of the journal, each as "tool arg1 arg2 ..." with arguments quoted
    // when they hold spaces or are empty.
    QStringList journal() const
    {
        QStringList lines;
        const Json current = state();
        for (const auto &entry : current["journal"]) {
            QStringList words{QString::fromStdString(entry["tool"].get<std::string>())};
            for (const auto &argument : entry["args"])
                words.append(quoted(QString::fromStdString(argument.get<std::string>())));
            lines.append(words.join(QLatin1Char(' ')));
        }
        return lines;
    }

    static QString quoted(const QString &word)
    {
        return word.isEmpty() || word.contains(QLatin1Char(' '))
                   ? QLatin1Char('\'') + word + QLatin1Char('\'')
                   : word;
    }

    void clearJournal() const
    {
        Json current = state();
        current["journal"] = Json::array();
        writeState(current);
    }

private:
    QTemporaryDir m_dir;
};
