/*
 * Races a TCP connect against a socket error and a timer; whichever comes first goes through
 * finish, which reports once and schedules the probe's deletion.
 */
#include "delay_probe.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace pelmo {

DelayProbe::DelayProbe(Done done, QObject *parent)
    : QObject(parent)
    , m_done(std::move(done))
{
}

void DelayProbe::start(const std::string &host, int port, int timeoutMs, Done done, QObject *parent)
{
    auto *probe = new DelayProbe(std::move(done), parent);
    if (host.empty() || port <= 0 || port > 65535 || timeoutMs <= 0) {
        // Bad arguments, such as port 65536, are reported from the event loop, after start has
        // returned.
        QTimer::singleShot(0, probe, [probe] { probe->finish(-1); });
        return;
    }
    auto *socket = new QTcpSocket(probe);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    connect(socket, &QTcpSocket::connected, probe, [probe, socket, clock] {
        // A connect that takes under a millisecond counts as 1, so success never reads as 0.
        const int delay = static_cast<int>(std::max<qint64>(1, clock->elapsed()));
        socket->abort();
        probe->finish(delay);
    });
    connect(socket, &QTcpSocket::errorOccurred, probe, [probe] { probe->finish(-1); });
    probe->m_timeout.setSingleShot(true);
    connect(&probe->m_timeout, &QTimer::timeout, probe, [probe] { probe->finish(-1); });
    probe->m_timeout.start(timeoutMs);
    socket->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
}

void DelayProbe::finish(int delayMs)
{
    if (m_finished)
        return;
    m_finished = true;
    m_timeout.stop();
    m_done(delayMs);
    // Deferred because finish can run inside a signal of the socket, which is destroyed with the
    // probe.
    deleteLater();
}

} // namespace pelmo
