#pragma once

// A server for tests of how far a client reads a body past its bound: it answers one request
// with a body without a length, written as fast as the client takes it.

#include <QFile>
#include <QList>
#include <QString>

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

} // namespace testsupport
