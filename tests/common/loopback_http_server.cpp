/*
 * Accepts local connections, parses the head of a request, records it and sends back the reply
 * that a test prepared. A connection goes from the constructor's newConnection handler to
 * onReadyRead(), which gathers bytes until the head is complete, and then to answer(), which picks
 * the reply by path. Everything runs through signals and timers, so the thread's event loop has to
 * run while a client waits.
 */
#include "loopback_http_server.h"

#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>

// Names match without regard to case; the first match wins, and a missing header gives an empty
// array.
QByteArray LoopbackHttpServer::Received::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

LoopbackHttpServer::LoopbackHttpServer(QObject *parent)
    : QObject(parent)
{
    // Port 0 lets the system pick a free port, which port() and url() then report.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // Moves the socket from m_server to this object, so it ends with the server at the
            // latest, or earlier through deleteLater once the client is gone.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void LoopbackHttpServer::route(const QByteArray &path, Reply reply)
{
    // Wraps the fixed reply in a handler, so answer() deals with one kind of route. A second call
    // for the same path replaces the first.
    m_routes.insert(path, [reply](const Received &) { return reply; });
}

void LoopbackHttpServer::route(const QByteArray &path, Handler handler)
{
    m_routes.insert(path, std::move(handler));
}

void LoopbackHttpServer::fallback(Reply reply)
{
    m_fallback = std::move(reply);
}

QString LoopbackHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

int LoopbackHttpServer::hits(const QByteArray &path) const
{
    // Compares the path without its query and counts requests that got a 404 or no answer too.
    return static_cast<int>(std::count_if(m_received.begin(), m_received.end(),
                                          [&](const Received &r) { return r.path == path; }));
}

void LoopbackHttpServer::onReadyRead(QTcpSocket *socket)
{
    // A head may arrive in several reads. The part read so far is kept as a property of the
    // socket, so connections don't mix their bytes.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    socket->setProperty("buffer", QByteArray());
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    // "GET /a?x=1 HTTP/1.1" gives the method "GET", the target "/a?x=1", the path "/a" and the
    // query "x=1".
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Received request;
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    const QUrl target = QUrl::fromEncoded(request.target);
    request.path = target.path(QUrl::FullyEncoded).toUtf8();
    request.query = target.query(QUrl::FullyEncoded).toUtf8();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // Recorded before answering, so a request that never gets a reply still shows up in
    // received().
    m_received.append(request);
    answer(socket, request);
}

void LoopbackHttpServer::answer(QTcpSocket *socket, const Received &request)
{
    Reply reply;
    if (const auto it = m_routes.constFind(request.path); it != m_routes.constEnd())
        reply = (*it)(request);
    else if (m_fallback)
        reply = *m_fallback;
    else
        reply.status = 404;
    if (reply.never)
        return;
    // Copies the reply, because a delayed send runs after answer() has returned.
    const auto send = [socket, reply] {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
        // With stallBody, a 5-byte body is announced as 1029 bytes, so the client keeps waiting
        // for the rest. An explicit contentLength overrides this.
        const qint64 announced =
            reply.contentLength.value_or(reply.body.size() + (reply.stallBody ? 1024 : 0));
        head += "Content-Type: text/plain\r\n";
        if (announced >= 0)
            head += "Content-Length: " + QByteArray::number(announced) + "\r\n";
        head += "Connection: close\r\n";
        for (const auto &[name, value] : reply.headers)
            head += name + ": " + value + "\r\n";
        head += "\r\n";
        if (reply.pieces > 1) {
            socket->write(head);
            trickle(socket, reply.body, reply.pieces, reply.pieceInterval);
            return;
        }
        socket->write(head + reply.body);
        if (!reply.stallBody)
            socket->disconnectFromHost();
    };
    // The socket is the timer's context: if it is deleted during the delay, the send is dropped.
    if (reply.delay.count() > 0)
        QTimer::singleShot(reply.delay, socket, send);
    else
        send();
}

void LoopbackHttpServer::trickle(QTcpSocket *socket, const QByteArray &body, int pieces,
                                 std::chrono::milliseconds interval)
{
    // Rounds up, so 10 bytes in 4 pieces go out as 3, 3, 3 and 1.
    const qsizetype size = (body.size() + pieces - 1) / pieces;
    auto *timer = new QTimer(socket);
    // Shared, because the connection and the direct call below use separate copies of the lambda
    // that must advance one offset.
    auto sent = std::make_shared<qsizetype>(0);
    const auto sendPiece = [socket, timer, body, size, sent] {
        socket->write(body.mid(*sent, size));
        *sent += size;
        if (*sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
        }
    };
    connect(timer, &QTimer::timeout, socket, sendPiece);
    sendPiece();
    timer->start(interval);
}
