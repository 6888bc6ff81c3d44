#pragma once

// The real application (or a test program that builds it as main() does) run as a child in a
// home of its own, offscreen, with the stand-in core and the stand-in macOS tools; and what
// tests look at of it from outside: its output, its core process, its stored files.

#include "macos_standins/standin_state.h"
#include "support/process_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <optional>

namespace apprun {
using ::processGone;
using Json = nlohmann::ordered_json;

// A port on 127.0.0.1 free now: runs side by side each take a mixed port of their own.
inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// One run of the application in a home of its own.
class AppRun {
public:
    explicit AppRun(const QTemporaryDir &home)
        : m_home(home.path())
    {
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("HOME"), m_home);
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home + QStringLiteral("/data"));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/config"));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home + QStringLiteral("/run"));
        // No keychain of the machine is touched.
        m_environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        QDir().mkpath(m_home + QStringLiteral("/run"));
        QFile::setPermissions(m_home + QStringLiteral("/run"), QFileDevice::ReadOwner |
                                                                   QFileDevice::WriteOwner |
                                                                   QFileDevice::ExeOwner);
        QDir().mkpath(appHome());
        m_process.setProcessEnvironment(m_environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
    }

    ~AppRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    QString appHome() const { return m_home + QStringLiteral("/data/Tavrix/Tavrix"); }

    // Sets a variable of the run's environment (before start()).
    void setEnvironment(const QString &name, const QString &value)
    {
        m_environment.insert(name, value);
        m_process.setProcessEnvironment(m_environment);
    }

    void start()
    {
        m_process.start(qEnvironmentVariable("TAVRIX_BIN_DIR") + QStringLiteral("/tavrix"), {});
    }

    // A program of the tests that builds the application as main() does.
    void startProbe(const QString &program, const QStringList &arguments)
    {
        m_process.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program,
                        arguments);
    }

    bool waitForLine(const QString &text, int timeoutMs = 30000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!output().contains(text)) {
            if (m_process.state() == QProcess::NotRunning || timer.elapsed() > timeoutMs)
                return false;
            m_process.waitForReadyRead(100);
        }
        return true;
    }

    QString output()
    {
        m_output += m_process.readAll();
        return QString::fromUtf8(m_output);
    }

    QProcess &process() { return m_process; }

    void writePreferences(const Json &values) const
    {
        QFile file(appHome() + QStringLiteral("/shared_preferences.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(values.dump()));
    }

    void writeStandins(const Json &state) const
    {
        QFile file(appHome() + QStringLiteral("/macos_standins.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(state.dump(2)));
    }

    Json standins() const
    {
        QFile file(appHome() + QStringLiteral("/macos_standins.json"));
        if (!file.open(QIODevice::ReadOnly))
            return standin::defaultState();
        return Json::parse(file.readAll().toStdString());
    }

private:
    QString m_home;
    QProcessEnvironment m_environment;
    QProcess m_process;
    QByteArray m_output;
};

// The core process started by `parent`, and the socket path it was given.
struct CoreChild {
    qint64 pid = -1;
    QString socketPath;
};

inline std::optional<CoreChild> coreChildOf(qint64 parent)
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (!text.contains("(PelmoCore)") || fields.size() < 2 || fields[1].toLongLong() != parent)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> arguments = cmdline.readAll().split('\0');
        return CoreChild{pid,
                         arguments.size() > 1 ? QString::fromLocal8Bit(arguments[1]) : QString()};
    }
    return std::nullopt;
}

// A child of `parent` whose command name (as the kernel keeps it, at most 15 characters) is
// `name`.
inline std::optional<qint64> childNamed(qint64 parent, const QByteArray &name)
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (text.contains("(" + name.left(15) + ")") && fields.size() >= 2 &&
            fields[1].toLongLong() == parent)
            return pid;
    }
    return std::nullopt;
}

} // namespace apprun
