#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>

#include <chrono>
#include <functional>
#include <optional>

class QTcpSocket;

// A tiny HTTP/1.1 server on 127.0.0.1 for tests: routes by path, answers after a chosen
// delay or never, and records every request it received.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    struct Received {
        QByteArray method;
        QByteArray target; // as sent: "/path?query", or an absolute URL when used as a proxy
        QByteArray path;
        QByteArray query;
        QList<QPair<QByteArray, QByteArray>> headers;

        QByteArray header(QByteArrayView name) const;
    };

    struct Reply {
        int status = 200;
        QByteArray body;
        std::chrono::milliseconds delay{0};
        bool never = false;     // keep the connection open without answering
        bool stallBody = false; // send the head and part of the body, then nothing more
        // Send the body in this many pieces, one every `pieceInterval` (a slow line).
        int pieces = 1;
        std::chrono::milliseconds pieceInterval{0};
        QList<QPair<QByteArray, QByteArray>> headers; // sent after the standard ones
        // Content-Length announced instead of the body's own; a negative one sends none (the
        // body then ends when the connection closes).
        std::optional<qint64> contentLength;

        static Reply text(int status, QByteArray body, std::chrono::milliseconds delay = {})
        {
            Reply reply;
            reply.status = status;
            reply.body = std::move(body);
            reply.delay = delay;
            return reply;
        }
        static Reply noAnswer()
        {
            Reply reply;
            reply.never = true;
            return reply;
        }
        static Reply stalled(QByteArray part)
        {
            Reply reply = text(200, std::move(part));
            reply.stallBody = true;
            return reply;
        }
        static Reply trickled(QByteArray body, int pieces, std::chrono::milliseconds interval)
        {
            Reply reply = text(200, std::move(body));
            reply.pieces = pieces;
            reply.pieceInterval = interval;
            return reply;
        }
    };

    using Handler = std::function<Reply(const Received &)>;

    explicit LoopbackHttpServer(QObject *parent = nullptr);

    void route(const QByteArray &path, Reply reply);
    void route(const QByteArray &path, Handler handler);
    // Answers every path not routed otherwise (a proxy sees absolute URLs).
    void fallback(Reply reply);

    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString &path = {}) const;
    const QList<Received> &received() const { return m_received; }
    int hits(const QByteArray &path) const;

private:
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Received &request);
    static void trickle(QTcpSocket *socket, const QByteArray &body, int pieces,
                        std::chrono::milliseconds interval);

    QTcpServer m_server;
    QMap<QByteArray, Handler> m_routes;
    std::optional<Reply> m_fallback;
    QList<Received> m_received;
};
