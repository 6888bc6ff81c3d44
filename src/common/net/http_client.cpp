/*
 * Sends one GET request per call on a shared network manager and turns its outcome into a response
 * or an HttpError. Timers, the cancel token and the body limit all stop a request through one
 * abort function that records the first reason. After the reply finishes, the checks run from the
 * most specific cause to the most general: own stop, refused certificate, network error, then the
 * body. An HTTP error status such as 404 is returned as a response, so callers that want an
 * exception call ensureSuccess() themselves.
 */
#include "common/net/http_client.h"

#include "common/base/common_print.h"
#include "common/net/http_error.h"
#include "common/net/net_log.h"
#include "http_base/bounded_body.h"
#include "http_base/network_reply_deleter.h"
#include "http_base/reply_status.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslError>
#include <QTimer>

#include <QCoro/QCoroSignal>

namespace {

// Qt objects of the client go through the event loop to die, so a request that is resumed
// from one of their signals never deletes them under its own feet.
void deleteLaterOrLeak(QObject *object)
{
    // Without an application (process exit) there is no loop left to delete on.
    if (object && QCoreApplication::instance())
        object->deleteLater();
}

// Gives the enumerator's name for use as error detail, in place of Qt's error string, which can
// contain the address.
QString errorName(QNetworkReply::NetworkError error)
{
    return QString::fromLatin1(
        QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error));
}

// The split decides about retries: a subscription download tries again only after Timeout or
// Connection. Failures of the proxy itself are sorted the same way as those of the server.
// Whatever is not listed, including the error Qt sets after abort(), becomes Unknown.
HttpError::Kind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return HttpError::Kind::Timeout;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProtocolFailure:
        return HttpError::Kind::Connection;
    default:
        return HttpError::Kind::Unknown;
    }
}

// Errors that only restate a 4xx or 5xx status: the response itself is returned for those.
bool isStatusError(QNetworkReply::NetworkError error)
{
    // Relies on the numeric order of Qt's enumerators, which keep content errors and server errors
    // in two separate ranges.
    return (error >= QNetworkReply::ContentAccessDenied &&
            error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError &&
            error <= QNetworkReply::UnknownServerError);
}

// Clients that follow the process policy name every certificate they refuse; only host, port
// and issuer are logged, never the path or query of the address.
void logRejectedCertificate(const QUrl &url, const QList<QSslError> &errors)
{
    // Takes the issuer from the first error that carries a certificate, and stays empty if none
    // does.
    QString issuer;
    for (const QSslError &error : errors) {
        if (!error.certificate().isNull()) {
            issuer = error.certificate().issuerDisplayName();
            break;
        }
    }
    // An address without an explicit port is logged with 443.
    CommonPrint::log(lcNet(), QStringLiteral("TavrixHttpOverrides: rejecting bad cert for ") +
                                  url.host() + QLatin1Char(':') + QString::number(url.port(443)) +
                                  QStringLiteral(" (issuer=") + issuer + QLatin1Char(')'));
}

} // namespace

// The manager is shared with the requests in flight, so it lives until the last of them ends, even
// if the client is destroyed first.
HttpClient::HttpClient(ProxyChoice proxy, QByteArray userAgent)
    : m_manager(new QNetworkAccessManager, &deleteLaterOrLeak)
    , m_userAgent(std::move(userAgent))
    , m_proxy(proxy)
{
    // A manager without a proxy of its own asks the application's proxy factory, which is what
    // ProcessPolicy wants. Direct therefore has to set NoProxy explicitly.
    if (proxy == ProxyChoice::Direct)
        m_manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

QCoro::Task<HttpResponse> HttpClient::get(HttpRequest request) const
{
    return send(m_manager, m_userAgent, m_proxy, std::move(request));
}

// Static and by value on purpose: the coroutine's frame owns all it needs across the wait, so the
// HttpClient may be gone when it resumes.
QCoro::Task<HttpResponse> HttpClient::send(std::shared_ptr<QNetworkAccessManager> manager,
                                           QByteArray userAgent, ProxyChoice proxy,
                                           HttpRequest request)
{
    // A token cancelled earlier will not signal again for this request, so its state is checked
    // before anything is sent.
    if (request.cancel && request.cancel->isCancelled())
        throw HttpError(HttpError::Kind::Cancel, QStringLiteral("the request was cancelled"));
    const QString scheme = request.url.scheme();
    if (!request.url.isValid() || request.url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        throw HttpError(HttpError::Kind::Unknown, QStringLiteral("not an HTTP(S) address"));
    }

    QNetworkRequest networkRequest(request.url);
    if (!userAgent.isEmpty())
        networkRequest.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    BoundedBody::acceptCompressed(networkRequest);

    // Declared before the timers, the context and the body collector, so it is destroyed after
    // them and their references to it stay valid.
    NetworkReplyPtr reply(manager->get(networkRequest));

    enum class Stop { None, HeadTimeout, TotalTimeout, IdleTimeout, Cancelled, TooLarge };
    Stop stop = Stop::None;
    bool certificateRefused = false;

    // Connections made below live as long as this frame: their context objects are locals.
    QTimer headTimer;
    QTimer totalTimer;
    QTimer idleTimer;
    QObject context;
    auto abortWith = [&](Stop why) {
        // The first reason wins, and a reply that has already finished is left alone. The reason
        // is stored before abort(), because abort() can emit finished() before it returns and the
        // code after the wait reads `stop`.
        if (stop == Stop::None && !reply->isFinished()) {
            stop = why;
            reply->abort();
        }
    };
    headTimer.setSingleShot(true);
    totalTimer.setSingleShot(true);
    // Never early: a caller that shares one overall limit among attempts tells by the clock
    // whether the limit is spent.
    totalTimer.setTimerType(Qt::PreciseTimer);
    idleTimer.setSingleShot(true);
    QObject::connect(&headTimer, &QTimer::timeout, &context, [&] { abortWith(Stop::HeadTimeout); });
    QObject::connect(&totalTimer, &QTimer::timeout, &context,
                     [&] { abortWith(Stop::TotalTimeout); });
    QObject::connect(&idleTimer, &QTimer::timeout, &context, [&] { abortWith(Stop::IdleTimeout); });
    // The head limit covers only the time until the headers arrive; after that the idle and total
    // limits apply, where set.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &headTimer, &QTimer::stop);
    const qint64 maxBody = request.limits.maxBody;
    BoundedBody body(reply.get(), maxBody, [&] { abortWith(Stop::TooLarge); });
    if (request.limits.idle) {
        // The silence is measured from the head on, and restarts with every piece of body.
        const auto restartIdle = [&] { idleTimer.start(*request.limits.idle); };
        QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &idleTimer, restartIdle);
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &idleTimer, restartIdle);
    }
    QObject::connect(reply.get(), &QNetworkReply::sslErrors, &context,
                     [&](const QList<QSslError> &errors) {
                         // The errors are not ignored, so Qt fails the connection by itself; the
                         // flag only remembers why.
                         certificateRefused = true;
                         if (proxy == ProxyChoice::ProcessPolicy)
                             logRejectedCertificate(request.url, errors);
                     });
    if (request.cancel) {
        QObject::connect(request.cancel.get(), &CancelToken::cancelled, &context,
                         [&] { abortWith(Stop::Cancelled); });
    }
    headTimer.start(request.limits.head);
    if (request.limits.total)
        totalTimer.start(*request.limits.total);

    // finished() is not emitted again for a reply that is already done, so waiting for it then
    // would never end.
    if (!reply->isFinished())
        co_await qCoro(reply.get(), &QNetworkReply::finished);

    // Comes before reply->error(): after an abort Qt reports only a cancelled operation, which
    // would hide whether a time limit, the size limit or the caller caused it.
    switch (stop) {
    case Stop::HeadTimeout:
        throw HttpError(
            HttpError::Kind::Timeout,
            QStringLiteral("no response within %1 ms").arg(request.limits.head.count()));
    case Stop::TotalTimeout:
        throw HttpError(HttpError::Kind::Timeout,
                        QStringLiteral("the response took longer than %1 ms")
                            .arg(request.limits.total->count()));
    case Stop::IdleTimeout:
        throw HttpError(HttpError::Kind::Timeout,
                        QStringLiteral("no data came for %1 ms").arg(request.limits.idle->count()));
    case Stop::Cancelled:
        throw HttpError(HttpError::Kind::Cancel, QStringLiteral("the request was cancelled"));
    case Stop::TooLarge:
        throw HttpError(HttpError::Kind::BadResponse,
                        QStringLiteral("the response body is larger than %1 bytes").arg(maxBody));
    case Stop::None:
        break;
    }

    const QNetworkReply::NetworkError error = reply->error();
    // Has to precede the general error check. Qt reports a failed handshake here, which kindOf()
    // maps to Connection, and a subscription download would then be retried through the proxy.
    if (certificateRefused) {
        throw HttpError(HttpError::Kind::BadCertificate,
                        QStringLiteral("the server's certificate failed validation"),
                        errorName(error));
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A 404 comes with a Qt error of the status range and passes on as a response. A connection
    // lost halfway through a 200 has a status too, but its error is outside that range, so it
    // throws.
    if (error != QNetworkReply::NoError && (!status.isValid() || !isStatusError(error))) {
        throw HttpError(kindOf(error), QStringLiteral("the request failed"), errorName(error));
    }
    if (replyFailedUnderStatus(error, status.toInt())) {
        // Qt's own text may name the address, which can hold credentials.
        throw HttpError(
            HttpError::Kind::BadResponse,
            QStringLiteral("the response body could not be read (%1)").arg(errorName(error)),
            errorName(error), status.toInt());
    }

    HttpResponse response;
    response.status = status.toInt();
    response.headers = reply->rawHeaderPairs();
    response.body = body.take();
    // Needed besides the TooLarge stop: abortWith() does nothing once the reply has finished, so a
    // limit passed only at the very end shows up here.
    if (body.passedLimit()) {
        throw HttpError(HttpError::Kind::BadResponse,
                        QStringLiteral("the response body is larger than %1 bytes").arg(maxBody));
    }
    // Under an error status the status is the answer; its body is only left empty.
    if (body.unreadable() && response.status < 400) {
        throw HttpError(HttpError::Kind::BadResponse,
                        QStringLiteral("the response body could not be read (cut short or "
                                       "corrupt encoding)"),
                        {}, response.status);
    }
    co_return response;
}
