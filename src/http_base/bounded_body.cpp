/*
 * Collects a network reply's body in memory as it arrives, up to a limit. An announced length or
 * received bytes beyond the limit drop the body and call the callback once; after that nothing
 * more is read and take() gives an empty array.
 */
#include "http_base/bounded_body.h"

#include <QNetworkReply>

#include <algorithm>

BoundedBody::BoundedBody(QNetworkReply *reply, qint64 limit, std::function<void()> passedLimit)
    : m_reply(reply)
    , m_limit(limit)
    , m_passedLimit(std::move(passedLimit))
{
    // Bounds what Qt buffers unread, so a fast server cannot fill memory outside the limit check.
    reply->setReadBufferSize(kReadAhead);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &m_context, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (!length.isValid())
            return;
        if (length.toLongLong() > m_limit)
            pass();
        // A body of megabytes is then read into one buffer, not grown and copied piece by
        // piece. The length is the server's word: only room, bounded by the limit.
        else if (length.toLongLong() > m_body.capacity())
            m_body.reserve(static_cast<qsizetype>(length.toLongLong()));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &m_context, [this] { takeAvailable(); });
}

QByteArray BoundedBody::take()
{
    // Picks up bytes still waiting in the reply before the body is moved out.
    takeAvailable();
    return std::move(m_body);
}

void BoundedBody::takeAvailable()
{
    if (m_passed || !m_reply)
        return;
    const qint64 available = m_reply->bytesAvailable();
    if (available <= 0)
        return;
    // Checked before reading: with a limit of 100, 60 held and 50 waiting, nothing is read.
    // Exactly 100 is accepted.
    if (m_body.size() + available > m_limit) {
        pass();
        return;
    }
    const qsizetype at = m_body.size();
    m_body.resize(at + static_cast<qsizetype>(available));
    const qint64 got = m_reply->read(m_body.data() + at, available);
    // Trims to what was read; an error's -1 counts as 0.
    m_body.resize(at + static_cast<qsizetype>(std::max<qint64>(got, 0)));
}

void BoundedBody::pass()
{
    if (m_passed)
        return;
    // Set before the callback, so a nested call returns early.
    m_passed = true;
    m_body = QByteArray();
    if (m_passedLimit)
        m_passedLimit();
}
