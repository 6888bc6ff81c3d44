#pragma once

#include <QFile>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

// The actions the stand-in core received, read from the journal it keeps when PELMO_JOURNAL
// names a file: one JSON object a line with the "method" and, for the actions that change
// its state, what it was given ("data"; for a setup the configuration's "mixed-port" and
// "rules", the rest of the "config" but its long lists, and a "digest" of the whole) and its
// "reply" ("" when it took it).
class CoreJournal {
public:
    using Json = nlohmann::ordered_json;

    explicit CoreJournal(QString path)
        : m_path(std::move(path))
    {
    }

    const QString &path() const { return m_path; }

    QList<Json> entries() const
    {
        QList<Json> out;
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            // A line the core is still writing is read again next time.
            Json entry = Json::parse(line.toStdString(), nullptr, false);
            if (!entry.is_discarded())
                out << std::move(entry);
        }
        return out;
    }

    QList<Json> of(const char *method) const
    {
        QList<Json> out;
        for (const Json &entry : entries()) {
            if (entry.value("method", "") == method)
                out << entry;
        }
        return out;
    }

    int count(const char *method) const { return int(of(method).size()); }

    // Setups the core took (answered without an error).
    int acceptedSetups() const
    {
        const QList<Json> setups = of("setupConfig");
        return int(std::ranges::count_if(
            setups, [](const Json &entry) { return entry.value("reply", "-") == ""; }));
    }

    // The last setup the core took, or null.
    Json lastAcceptedSetup() const
    {
        Json found;
        for (const Json &entry : of("setupConfig")) {
            if (entry.value("reply", "-") == "")
                found = entry;
        }
        return found;
    }

    // The last "updateConfig" the core took that set `key`, or null.
    Json lastUpdateOf(const char *key) const
    {
        Json found;
        for (const Json &entry : of("updateConfig")) {
            const Json &data = entry.value("data", Json::object());
            if (data.is_object() && data.contains(key) && entry.value("reply", "-") == "")
                found = data[key];
        }
        return found;
    }

    // What the core runs under `key` of its configuration: the value of the last setup or
    // live update it took that speaks of it (a setup without it: null).
    Json running(const std::string &key) const
    {
        Json found;
        for (const Json &entry : entries()) {
            const bool setup = entry.value("method", "") == "setupConfig";
            if (!setup && entry.value("method", "") != "updateConfig")
                continue;
            if (entry.value("reply", "-") != "")
                continue;
            const Json &values = entry.value(setup ? "config" : "data", Json::object());
            if (values.is_object() && values.contains(key))
                found = values[key];
            else if (setup)
                found = nullptr;
        }
        return found;
    }

private:
    QString m_path;
};
