/*
 * Opens a given number of TCP servers on loopback ports and drops connections as soon as they are
 * taken. startAll() starts the thread and blocks until run() has stored the ports or reported a
 * failure, both guarded by the mutex. run() then serves from its own event loop until the
 * destructor ends it and joins the thread.
 */
#pragma once

#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QWaitCondition>

#include <memory>
#include <vector>

// Loopback servers that take a connection and close it, for the delay tests of the benches. They
// run on a thread of their own so the interface thread does not accept them.
class Listeners : public QThread {
public:
    explicit Listeners(int count)
        : m_count(count)
    {
    }
    ~Listeners() override
    {
        quit();
        wait();
    }
    std::vector<quint16> startAll()
    {
        start();
        QMutexLocker lock(&m_mutex);
        while (m_ports.size() < static_cast<std::size_t>(m_count) && !m_failed)
            m_ready.wait(&m_mutex);
        return m_ports;
    }

protected:
    void run() override
    {
        // Created here and not in the constructor, so the servers belong to this thread and their
        // signals are handled by its exec().
        std::vector<std::unique_ptr<QTcpServer>> servers;
        for (int i = 0; i < m_count; ++i) {
            auto server = std::make_unique<QTcpServer>();
            server->setMaxPendingConnections(1000);
            // Port 0 lets the system choose a free port. After a failure startAll() returns fewer
            // ports than asked for.
            if (!server->listen(QHostAddress::LocalHost, 0)) {
                QMutexLocker lock(&m_mutex);
                m_failed = true;
                m_ready.wakeAll();
                return;
            }
            QTcpServer *raw = server.get();
            QObject::connect(raw, &QTcpServer::newConnection, raw, [raw] {
                while (QTcpSocket *socket = raw->nextPendingConnection()) {
                    socket->abort();
                    socket->deleteLater();
                }
            });
            {
                QMutexLocker lock(&m_mutex);
                m_ports.push_back(server->serverPort());
            }
            servers.push_back(std::move(server));
        }
        m_ready.wakeAll();
        exec();
    }

private:
    int m_count;
    QMutex m_mutex;
    QWaitCondition m_ready;
    std::vector<quint16> m_ports;
    bool m_failed = false;
};
