#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class BodyInflater;
class QNetworkReply;
class QNetworkRequest;

// A reply's body, taken as it arrives and held within a bound. The reply reads ahead only a
// small buffer: without one, Qt's network thread takes a body in as fast as the server sends
// it, hundreds of megabytes past any bound before the body is counted. Every arrival is moved
// out of the reply at once, and once the announced length or what arrived passes the bound
// the body is dropped and `passedLimit` is called (to abort the reply).
//
// A body sent gzip- or deflate-encoded is unpacked here, and the bound holds for its unpacked
// size (and for what came over the wire): Qt's own unpacking takes a stream cut short for a
// whole one. A request asks for such bodies with `acceptCompressed`, which keeps Qt from
// unpacking them itself.
class BoundedBody {
public:
    static constexpr qint64 kReadAhead = qint64{256} * 1024;

    static void acceptCompressed(QNetworkRequest &request);

    BoundedBody(QNetworkReply *reply, qint64 limit, std::function<void()> passedLimit);
    ~BoundedBody();
    BoundedBody(const BoundedBody &) = delete;
    BoundedBody &operator=(const BoundedBody &) = delete;

    bool passedLimit() const { return m_passed; }
    // The body so far with what the reply still holds: the whole body once the reply finished.
    // Empty once the bound was passed, or when an encoded body was corrupt or cut short.
    QByteArray take();
    // After take(): the body came encoded and could not be unpacked in full.
    bool unreadable() const { return m_unreadable; }

private:
    void takeAvailable();
    void takeEncoded(qint64 available);
    void pass();

    QPointer<QNetworkReply> m_reply;
    qint64 m_limit;
    std::function<void()> m_passedLimit;
    QByteArray m_body;
    std::unique_ptr<BodyInflater> m_inflater;
    QByteArray m_wire; // an encoded piece, before it is unpacked into the body
    qint64 m_wireBytes = 0;
    bool m_passed = false;
    bool m_unreadable = false;
    QObject m_context;
};
