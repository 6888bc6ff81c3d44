#pragma once

#include "clash/line_framer.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <memory>

// One connection from the core: a Unix stream socket read and written directly on its
// descriptor, so that a request costs one write and its reply one read. Incoming bytes are
// cut into lines; what the socket cannot take at once waits for it to become writable.
class CoreConnection : public QObject {
    Q_OBJECT
public:
    // Takes over the descriptor of a connected socket.
    explicit CoreConnection(int descriptor, QObject *parent = nullptr);

    // The most one pass of the event loop reads. A reply of every proxy of a large profile
    // is tens of megabytes on one line, which the core writes as fast as it is read: read
    // in one go it would keep the window from drawing for a tenth of a second. The rest is
    // read in the passes after, the notifier firing again while bytes wait.
    static constexpr qsizetype kReadPerPass = qsizetype{256} * 1024;
    ~CoreConnection() override;

    int descriptor() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Sends `text` followed by a line feed; does nothing once closed.
    void writeLine(const QByteArray &text);
    // Closes the socket; the peer sees the end of the stream. Emits nothing.
    void close();

signals:
    // Lines that arrived in one read, in order, without their endings.
    void linesReceived(const QList<FramedLine> &lines);
    // The peer closed the connection or it failed (`error` is empty for a plain close).
    void closed(const QString &error);

private:
    void readAvailable();
    void flushOutput();
    // Closes and tells why: `error` is an errno value, 0 for the end of the stream.
    void closeAfter(int error);

    int m_fd;
    LineFramer m_framer;
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
    QByteArray m_output; // what the socket did not take yet
};
