#pragma once

// A session bus of the test's own (dbus-daemon), so nothing of the machine's desktop is
// touched: start() points DBUS_SESSION_BUS_ADDRESS at it. The bus offers no service of its
// own; a test registers the ones it plays. Start it before the process's first use of the
// session bus: Qt keeps the first connection for the life of the process.
//
//   PrivateSessionBus bus;
//   if (!bus.start())
//       QSKIP("dbus-daemon is not installed");

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QtGlobal>

class PrivateSessionBus {
public:
    PrivateSessionBus() = default;
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;
    ~PrivateSessionBus() { stop(); }

    // False when dbus-daemon is missing or did not come up.
    bool start()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return false;
        m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address=1")});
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
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }

    QByteArray address() const { return m_address; }

private:
    QProcess m_daemon;
    QByteArray m_address;
};
