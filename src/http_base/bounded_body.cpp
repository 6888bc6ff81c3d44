#include "http_base/bounded_body.h"

#include "http_base/body_inflater.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

void BoundedBody::acceptCompressed(QNetworkRequest &request)
{
    if (!request.hasRawHeader("Accept-Encoding"))
        request.setRawHeader("Accept-Encoding", "gzip, deflate");
}

BoundedBody::~BoundedBody() = default;

BoundedBody::BoundedBody(QNetworkReply *reply, qint64 limit, std::function<void()> passedLimit)
    : m_reply(reply)
    , m_limit(limit)
    , m_passedLimit(std::move(passedLimit))
{
    reply->setReadBufferSize(kReadAhead);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &m_context, [this] {
        // A redirect's head comes before the one whose body is read.
        if (m_wireBytes == 0 && m_body.isEmpty()) {
            const auto format = BodyInflater::formatOf(m_reply->rawHeader("Content-Encoding"));
            m_inflater = format ? std::make_unique<BodyInflater>(*format) : nullptr;
        }
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (!length.isValid())
            return;
        if (length.toLongLong() > m_limit)
            pass();
        // A body of megabytes is then read into one buffer, not grown and copied piece by
        // piece. The length is the server's word: only room, bounded by the limit.
        else if (!m_inflater && length.toLongLong() > m_body.capacity())
            m_body.reserve(static_cast<qsizetype>(length.toLongLong()));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &m_context, [this] { takeAvailable(); });
}

QByteArray BoundedBody::take()
{
    takeAvailable();
    if (m_inflater && m_inflater->incomplete() && !m_passed) {
        m_unreadable = true;
        m_body = QByteArray();
    }
    return std::move(m_body);
}

void BoundedBody::takeAvailable()
{
    if (m_passed || !m_reply)
        return;
    const qint64 available = m_reply->bytesAvailable();
    if (available <= 0)
        return;
    if (m_inflater) {
        takeEncoded(available);
        return;
    }
    if (m_body.size() + available > m_limit) {
        pass();
        return;
    }
    const qsizetype at = m_body.size();
    m_body.resize(at + static_cast<qsizetype>(available));
    const qint64 got = m_reply->read(m_body.data() + at, available);
    m_body.resize(at + static_cast<qsizetype>(std::max<qint64>(got, 0)));
}

void BoundedBody::takeEncoded(qint64 available)
{
    m_wireBytes += available;
    if (m_wireBytes > m_limit) {
        pass();
        return;
    }
    m_wire.resize(static_cast<qsizetype>(available));
    const qint64 got = m_reply->read(m_wire.data(), available);
    // A corrupt body is still read to its end (and dropped) so the reply can finish.
    if (got <= 0 || m_unreadable)
        return;
    switch (m_inflater->feed(QByteArrayView(m_wire.constData(), got), m_body, m_limit)) {
    case BodyInflater::Result::Ok:
        break;
    case BodyInflater::Result::PassedLimit:
        pass();
        break;
    case BodyInflater::Result::Corrupt:
        m_unreadable = true;
        m_body = QByteArray();
        break;
    }
}

void BoundedBody::pass()
{
    if (m_passed)
        return;
    m_passed = true;
    m_body = QByteArray();
    if (m_passedLimit)
        m_passedLimit();
}
