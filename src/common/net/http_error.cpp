/*
 * Builds the exception for a failed request and turns its kind into the label that log lines use.
 * The message is handed to std::runtime_error as UTF-8, so what() can be read without Qt.
 */
#include "common/net/http_error.h"

HttpError::HttpError(Kind kind, const QString &message, const QString &detail, int status)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
    , m_detail(detail)
    , m_status(status)
{
}

HttpError HttpError::badResponse(int status)
{
    // With 404 the message ends in "status 404" and status() returns 404; the detail stays empty.
    return HttpError(Kind::BadResponse,
                     QStringLiteral("the server answered with status %1").arg(status), {}, status);
}

QString HttpError::label() const
{
    switch (m_kind) {
    case Kind::Timeout:
        return QStringLiteral("timeout");
    case Kind::Connection:
        return QStringLiteral("connectionError");
    case Kind::BadCertificate:
        return QStringLiteral("badCertificate");
    case Kind::BadResponse:
        return QStringLiteral("badResponse");
    case Kind::Cancel:
        return QStringLiteral("cancel");
    case Kind::Unknown:
        // Leaves the switch for the shared return below, which also covers a value outside the
        // enumerators.
        break;
    }
    return QStringLiteral("unknown");
}
