#pragma once

// A session bus of the test's own (dbus-daemon), so nothing of the machine's desktop is
// touched: start() points DBUS_SESSION_BUS_ADDRESS at it. The bus reads a configuration of its
// own, whose only service folder is the test's: it starts no service installed on the machine
// (a keyring, a prompter), only those the test adds before start(), each with the environment
// the test has when it starts the bus (give it a private HOME first). Start it before the
// process's first use of the session bus: Qt keeps the first connection for the life of the
// process. stop() ends the services the bus started.
//
//   PrivateSessionBus bus;
//   bus.addService(QStringLiteral("org.example.Thing"), {program, QStringLiteral("--flag")});
//   if (!bus.start())
//       QSKIP("dbus-daemon is not installed");

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <csignal>
#include <unistd.h>

class PrivateSessionBus {
public:
    PrivateSessionBus() = default;
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;
    ~PrivateSessionBus() { stop(); }

    // A service the bus starts when a client asks for `name`: the program and its arguments.
    void addService(const QString &name, const QStringList &command)
    {
        m_services.append({name, command});
    }

    // False when dbus-daemon is missing or did not come up.
    bool start()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !m_dir.isValid() || !writeConfiguration())
            return false;
        m_daemon.start(daemon, {QStringLiteral("--config-file=") + path("bus.conf"),
                                QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForReadyRead(10000))
            return false;
        m_address = m_daemon.readLine().trimmed();
        if (m_address.isEmpty())
            return false;
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address);
        return true;
    }

    void stop()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        endStartedServices();
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }

    QByteArray address() const { return m_address; }

private:
    struct Service {
        QString name;
        QStringList command;
    };

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Arguments of an Exec line: each quoted, with the characters the bus unquotes escaped.
    static QString execLine(const QStringList &command)
    {
        QStringList quoted;
        for (QString argument : command) {
            argument.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
            argument.replace(QLatin1Char('"'), QLatin1String("\\\""));
            quoted << QLatin1Char('"') + argument + QLatin1Char('"');
        }
        return quoted.join(QLatin1Char(' '));
    }

    bool writeConfiguration() const
    {
        const QString services = path(QStringLiteral("services"));
        if (!QDir().mkpath(services))
            return false;
        for (const Service &service : m_services) {
            QFile file(services + QLatin1Char('/') + service.name + QStringLiteral(".service"));
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n")
                           .arg(service.name, execLine(service.command))
                           .toUtf8());
        }
        QFile config(path(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write(QStringLiteral(
                         "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                         "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                         "busconfig.dtd\">\n"
                         "<busconfig>\n"
                         "  <type>session</type>\n"
                         "  <listen>unix:dir=%1</listen>\n"
                         "  <auth>EXTERNAL</auth>\n"
                         "  <servicedir>%2</servicedir>\n"
                         "  <policy context=\"default\">\n"
                         "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                         "    <allow eavesdrop=\"true\"/>\n"
                         "    <allow own=\"*\"/>\n"
                         "  </policy>\n"
                         "</busconfig>\n")
                         .arg(m_dir.path().toHtmlEscaped(), services.toHtmlEscaped())
                         .toUtf8());
        return true;
    }

    // The services this bus started (and only those) are asked to end, by their process ids.
    void endStartedServices()
    {
        if (m_services.isEmpty())
            return;
        const QString connection = QStringLiteral("private-session-bus-stop");
        {
            QDBusConnection bus =
                QDBusConnection::connectToBus(QString::fromUtf8(m_address), connection);
            QDBusConnectionInterface *daemon = bus.isConnected() ? bus.interface() : nullptr;
            for (const Service &service : m_services) {
                const QDBusReply<uint> pid =
                    daemon ? daemon->servicePid(service.name) : QDBusReply<uint>();
                if (pid.isValid() && pid.value() > 0 && pid.value() != uint(::getpid()))
                    ::kill(static_cast<pid_t>(pid.value()), SIGTERM);
            }
        }
        QDBusConnection::disconnectFromBus(connection);
    }

    QTemporaryDir m_dir;
    QList<Service> m_services;
    QProcess m_daemon;
    QByteArray m_address;
};
