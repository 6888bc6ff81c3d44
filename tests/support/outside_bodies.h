#pragma once

// Bodies from outside for the tests of both HTTP clients: one without a length that never
// ends (how far a client reads past its bound), and packed ones Qt cannot unpack.

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

namespace testsupport {

// The most a loopback connection's socket buffers may hold at once (the ceilings of the receive
// and the send buffer): bytes the kernel took from the server that the client never read.
inline qint64 socketBuffersCeiling()
{
    qint64 total = 0;
    for (const char *path : {"/proc/sys/net/ipv4/tcp_rmem", "/proc/sys/net/ipv4/tcp_wmem"}) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> fields = file.readAll().simplified().split(' ');
        if (fields.size() == 3)
            total += fields.last().toLongLong();
    }
    return total;
}

// A server on its own thread that answers one request with a body without a length, written
// as fast as the client takes it, until the client goes or `most` bytes are out. Counts what
// the client took (what the kernel accepted).
class EndlessBodyServer {
public:
    explicit EndlessBodyServer(qint64 most)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), size);
        ::listen(m_listener, 1);
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &size);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this, most] { serve(most); });
    }
    ~EndlessBodyServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/endless").arg(m_port); }
    qint64 sent() const { return m_sent; }

private:
    void serve(qint64 most)
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        char head[4096];
        (void)::recv(client, head, sizeof head, 0);
        const char *const status = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
        (void)::send(client, status, std::strlen(status), MSG_NOSIGNAL);
        // A small send buffer: what counts as sent is then near what the client took in.
        const int buffer = 128 * 1024;
        ::setsockopt(client, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
        const std::string chunk(64 * 1024, 'x');
        while (m_sent < most) {
            const ssize_t wrote = ::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL);
            if (wrote <= 0)
                break;
            m_sent += wrote;
        }
        ::close(client);
    }

    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<qint64> m_sent{0};
    std::thread m_thread;
};

// The most a client may have taken of an endless body when it stops at `limit`: the limit, a
// read's worth and what the kernel's buffers held then. The buffers grow with the client's
// pace, so on a loaded machine they may hold tens of MiB.
inline qint64 mostTakenPast(qint64 limit)
{
    return limit + socketBuffersCeiling() + (qint64(8) << 20);
}

// An interface thread busy now and then (a page being built), while a body keeps coming in.
class BusyInterfaceThread {
public:
    BusyInterfaceThread()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            QElapsedTimer spin;
            spin.start();
            while (spin.elapsed() < 20) {
            }
        });
        m_timer.start(25);
    }

private:
    QTimer m_timer;
};

// The rows of a table of bodies said to be gzip: "body" and whether it "fails" to unpack; the
// whole one is {"data":{"a":1}}.
inline void addPackedBodyRows()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("fails");
    const QByteArray gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xab\x56\x4a\x49\x2c\x49"
                          "\x54\xb2\xaa\x56\x02\x12\x86\xb5\xb5\x00\x75\xad\x5b\x96\x10\x00"
                          "\x00\x00",
                          34);
    QTest::newRow("whole") << gzip << false;
    QTest::newRow("something after it") << gzip + "trailing" << true;
    QTest::newRow("its check is wrong") << gzip.left(26) + QByteArray(8, '\0') << true;
    QTest::newRow("not gzip at all") << QByteArray(64, '\x7f') << true;
}

} // namespace testsupport
