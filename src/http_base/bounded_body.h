#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>

class QNetworkReply;

// A reply's body, taken as it arrives and held within a bound. The reply reads ahead only a
// small buffer: without one, Qt's network thread takes a body in as fast as the server sends
// it, hundreds of megabytes past any bound before the body is counted. Every arrival is moved
// out of the reply at once, and once the announced length or what arrived passes the bound
// the body is dropped and `passedLimit` is called (to abort the reply).
class BoundedBody {
public:
    static constexpr qint64 kReadAhead = qint64{256} * 1024;

    BoundedBody(QNetworkReply *reply, qint64 limit, std::function<void()> passedLimit);
    BoundedBody(const BoundedBody &) = delete;
    BoundedBody &operator=(const BoundedBody &) = delete;

    bool passedLimit() const { return m_passed; }
    // The body so far with what the reply still holds: the whole body once the reply finished.
    // Empty once the bound was passed.
    QByteArray take();

private:
    void takeAvailable();
    void pass();

    QPointer<QNetworkReply> m_reply;
    qint64 m_limit;
    std::function<void()> m_passedLimit;
    QByteArray m_body;
    bool m_passed = false;
    QObject m_context;
};
