/*
 * Moves bytes between a non-blocking socket and the event loop. Incoming reads pass through the
 * framer and leave as linesReceived. Outgoing lines go straight to the socket; only a remainder it
 * refuses enters m_output, which flushOutput drains when the write notifier fires. Read and write
 * failures both end in closeAfter, which closes before it emits closed, so receivers find the
 * connection already shut.
 */
#include "clash/core_connection.h"

#include <QPointer>

#include <sys/socket.h>
#include <sys/uio.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

CoreConnection::CoreConnection(int descriptor, QObject *parent)
    : QObject(parent)
    , m_fd(descriptor)
{
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    m_readNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_readNotifier.get(), &QSocketNotifier::activated, this,
            &CoreConnection::readAvailable);
    m_writeNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Write);
    // A socket with buffer space counts as writable, so an enabled notifier with nothing to send
    // would keep waking the event loop.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier.get(), &QSocketNotifier::activated, this, &CoreConnection::flushOutput);
}

CoreConnection::~CoreConnection()
{
    close();
}

void CoreConnection::close()
{
    // The notifiers go before the descriptor, whose number the system may reuse for another file.
    // Setting m_fd to -1 lets the destructor call this again without a second close.
    m_readNotifier.reset();
    m_writeNotifier.reset();
    m_output.clear();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void CoreConnection::closeAfter(int error)
{
    close();
    // A peer that went away is a plain close; anything else is worth reporting.
    emit closed(error == 0 || error == EPIPE || error == ECONNRESET
                    ? QString()
                    : QString::fromLocal8Bit(std::strerror(error)));
}

void CoreConnection::writeLine(const QByteArray &text)
{
    if (m_fd < 0)
        return;
    // Earlier bytes still wait, so sending now would put this line in the middle of another.
    if (!m_output.isEmpty()) {
        m_output += text;
        m_output += '\n';
        return;
    }
    // Text and line end go out in one call, without copying the text.
    char lineFeed = '\n';
    std::array<iovec, 2> parts{
        iovec{const_cast<char *>(text.constData()), static_cast<size_t>(text.size())},
        iovec{&lineFeed, 1}};
    msghdr message{};
    message.msg_iov = parts.data();
    message.msg_iovlen = parts.size();
    ssize_t sent;
    do {
        // Without MSG_NOSIGNAL, writing to a peer that has gone would raise SIGPIPE instead of
        // returning EPIPE.
        sent = ::sendmsg(m_fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            closeAfter(errno);
            return;
        }
        sent = 0;
    }
    // For 10 bytes of text the total is 11: if 4 were sent, 6 and the line feed remain; if 10 were
    // sent, only the line feed does.
    const auto total = text.size() + 1;
    if (sent == total)
        return;
    if (sent < text.size())
        m_output = text.mid(sent) + '\n';
    else
        m_output = QByteArray(1, '\n');
    m_writeNotifier->setEnabled(true);
}

void CoreConnection::flushOutput()
{
    while (!m_output.isEmpty()) {
        const ssize_t sent =
            ::send(m_fd, m_output.constData(), static_cast<size_t>(m_output.size()),
                   MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            closeAfter(errno);
            return;
        }
        m_output.remove(0, sent);
    }
    // Removing what went out keeps the buffer, which a whole configuration grew to megabytes.
    if (m_output.isEmpty())
        m_output.clear();
    m_writeNotifier->setEnabled(!m_output.isEmpty());
}

void CoreConnection::readAvailable()
{
    QPointer<CoreConnection> self(this);
    std::array<char, 65536> buffer;
    qsizetype readThisPass = 0;
    // Full buffers of 65536 bytes reach the limit of 262144 after four reads. The m_fd test ends
    // the loop when a receiver closed the connection.
    while (m_fd >= 0 && readThisPass < kReadPerPass) {
        const ssize_t got = ::read(m_fd, buffer.data(), buffer.size());
        if (got == 0) {
            closeAfter(0);
            return;
        }
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                closeAfter(errno);
            return;
        }
        readThisPass += got;
        const auto lines = m_framer.feed(QByteArrayView(buffer.data(), got));
        if (!lines.isEmpty()) {
            emit linesReceived(lines);
            // A receiver may have deleted this object, and then not even m_fd may be read.
            if (!self)
                return;
        }
        if (static_cast<size_t>(got) < buffer.size())
            return; // drained: another read would only say EAGAIN
    }
}
