#include "ostrel_panel/http/panel_http_client.h"

#include "http_base/bounded_body.h"
#include "http_base/network_reply_deleter.h"
#include "http_base/reply_status.h"
#include "models/record/json_value.h"
#include "ostrel_panel/http/panel_http_interceptor.h"
#include "ostrel_panel/utils/panel_log.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>

namespace {

// Proxy choice per request: the policy's for the main client, none for the direct one.
class PolicyProxyFactory : public QNetworkProxyFactory {
public:
    PolicyProxyFactory(PanelNetworkPolicy policy, bool direct)
        : m_policy(std::move(policy))
        , m_direct(direct)
    {
    }

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        if (m_direct || !m_policy.proxyFor)
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return {m_policy.proxyFor(query.url())};
    }

private:
    PanelNetworkPolicy m_policy;
    bool m_direct;
};

// Upload data that can be read only once. Qt sends a request again on its own when a
// kept-alive connection closes before the reply; with this device it fails instead, so a
// request that changes something on the server is never sent twice behind our back.
class OneShotUploadDevice : public QIODevice {
public:
    OneShotUploadDevice(QByteArray data, QObject *parent)
        : QIODevice(parent)
        , m_data(std::move(data))
    {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override
    {
        return (m_data.size() - m_offset) + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = std::min<qint64>(maxSize, m_data.size() - m_offset);
        if (count <= 0)
            return m_offset >= m_data.size() ? -1 : 0;
        std::memcpy(data, m_data.constData() + m_offset, static_cast<size_t>(count));
        m_offset += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_offset = 0;
};

enum class Phase { connecting, sending, receiving };

// Arms the time limit of the phase a reply is in and aborts the reply when it runs out.
// It also records whether any part of the exchange happened, which tells a request that
// never left this machine from one that may have reached the server.
class ReplyWatch : public QObject {
public:
    ReplyWatch(QNetworkReply *reply, const PanelHttpTimeouts &timeouts)
        : m_reply(reply)
        , m_timeouts(timeouts)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_timedOutIn = m_phase;
            // Aborting finishes the reply at once, which resumes the waiting request and
            // ends this watch; so abort from the reply's side, not from inside our timer.
            if (m_reply)
                QMetaObject::invokeMethod(m_reply.data(), &QNetworkReply::abort,
                                          Qt::QueuedConnection);
        });
        connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
            if (sent <= 0)
                return;
            m_exchanged = true;
            if (m_phase == Phase::connecting)
                enter(Phase::sending);
        });
        connect(reply, &QNetworkReply::requestSent, this, [this] {
            m_exchanged = true;
            enter(Phase::receiving);
        });
        // Qt also reports empty progress while failing; only real reply data counts.
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            if (m_reply && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
                receiving();
        });
        connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
            if (received > 0)
                receiving();
        });
        enter(Phase::connecting);
    }

    std::optional<Phase> timedOutIn() const { return m_timedOutIn; }
    bool exchanged() const { return m_exchanged; }

    // The body passed its bound: no more time limits, and the reply is dropped.
    void stop()
    {
        m_exchanged = true;
        m_timer.stop();
        if (m_reply)
            QMetaObject::invokeMethod(m_reply.data(), &QNetworkReply::abort, Qt::QueuedConnection);
    }

private:
    void receiving()
    {
        m_exchanged = true;
        enter(Phase::receiving);
    }

    void enter(Phase phase)
    {
        m_phase = phase;
        switch (phase) {
        case Phase::connecting:
            m_timer.start(m_timeouts.connect);
            break;
        case Phase::sending:
            m_timer.start(m_timeouts.send);
            break;
        case Phase::receiving:
            // The receive limit is the longest silence, so every bit of reply restarts it.
            m_timer.start(m_timeouts.receive);
            break;
        }
    }

    QPointer<QNetworkReply> m_reply;
    PanelHttpTimeouts m_timeouts;
    QTimer m_timer;
    Phase m_phase = Phase::connecting;
    std::optional<Phase> m_timedOutIn;
    bool m_exchanged = false;
};

bool isJsonContentType(const QByteArray &contentType)
{
    const QByteArray mime = contentType.split(';').value(0).trimmed().toLower();
    return mime == "application/json" || mime == "text/json" || mime.endsWith("+json");
}

struct TransportFailure {
    PanelHttpFailureKind kind;
    PanelHttpInnerError inner;
    // The request certainly did not leave: nothing of it was written anywhere.
    bool beforeConnection;
};

TransportFailure classify(QNetworkReply::NetworkError error)
{
    using E = QNetworkReply::NetworkError;
    using K = PanelHttpFailureKind;
    using I = PanelHttpInnerError;
    switch (error) {
    case E::ConnectionRefusedError:
    case E::HostNotFoundError:
    case E::ProxyConnectionRefusedError:
    case E::ProxyNotFoundError:
        return {K::connectionError, I::socket, true};
    case E::TimeoutError:
    case E::ProxyTimeoutError:
        return {K::connectionError, I::timeout, false};
    case E::SslHandshakeFailedError:
        return {K::badCertificate, I::none, false};
    case E::OperationCanceledError:
        return {K::cancel, I::none, false};
    case E::ProtocolUnknownError:
    case E::ProtocolInvalidOperationError:
    case E::ProtocolFailure:
    case E::TooManyRedirectsError:
    case E::InsecureRedirectError:
        return {K::connectionError, I::http, false};
    default:
        return {K::connectionError, I::socket, false};
    }
}

bool isTransportError(QNetworkReply::NetworkError error)
{
    // Network and proxy layer codes (1-199) and protocol breakage. The content, server and
    // "invalid operation" codes only restate the status of a reply that did arrive (Qt
    // reports a 400 as an invalid operation).
    using E = QNetworkReply::NetworkError;
    const int code = static_cast<int>(error);
    return (code > 0 && code < 200) || error == E::ProtocolUnknownError ||
           error == E::ProtocolFailure || error == E::TooManyRedirectsError ||
           error == E::InsecureRedirectError;
}

PanelResponse responseHead(QNetworkReply *reply, int status)
{
    PanelResponse response;
    response.status = status;
    response.url = reply->url();
    for (const auto &pair : reply->rawHeaderPairs())
        response.headers.append({pair.first, pair.second});
    return response;
}

// The body as the pages read it: a JSON tree when the reply says it is JSON and it parses,
// the text otherwise. (The implicit destructor is noexcept; clang-tidy counts the allocation
// inside the JSON value's destructor against it.)
struct DecodedBody { // NOLINT(bugprone-exception-escape)
    nlohmann::ordered_json body;
    bool malformedJson = false;
};

DecodedBody decodeBody(const QByteArray &bytes, bool json)
{
    DecodedBody decoded;
    if (bytes.isEmpty())
        return decoded;
    if (json) {
        try {
            record::JsonDocument document;
            decoded.body = document.parse(std::string_view(bytes.constData(), bytes.size())).tree();
            return decoded;
        } catch (const nlohmann::ordered_json::parse_error &) {
            decoded.malformedJson = true;
        }
    }
    decoded.body = bytes.toStdString();
    return decoded;
}

// Replies up to this size are read at once (about a millisecond); a larger one on a worker,
// so the interface goes on drawing while megabytes are read.
constexpr qsizetype kDecodedInPlace = qsizetype{256} * 1024;

} // namespace

PanelHttpClient::PanelHttpClient(Options options, PanelHttpInterceptor *interceptor)
    : m_options(std::move(options))
    , m_interceptor(interceptor)
    , m_manager(std::make_unique<QNetworkAccessManager>())
{
    m_manager->setProxyFactory(new PolicyProxyFactory(m_options.policy, m_options.direct));
    // Requests carry the token: a redirect may not take it to another origin.
    m_manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

PanelHttpClient::~PanelHttpClient() = default;

PanelRequest PanelHttpClient::withDefaults(PanelRequest request) const
{
    if (request.baseUrl.isEmpty())
        request.baseUrl = m_options.baseUrl;
    for (const auto &[name, value] : m_options.headers) {
        if (request.header(name).isNull())
            request.setHeader(name, value);
    }
    if (!request.timeouts)
        request.timeouts = m_options.timeouts;
    return request;
}

QCoro::Task<PanelResponse> PanelHttpClient::fetch(PanelRequest request)
{
    auto self = shared_from_this();
    request = withDefaults(std::move(request));
    if (m_interceptor)
        request = co_await m_interceptor->onRequest(std::move(request));
    std::optional<PanelHttpException> failure;
    try {
        co_return co_await send(request);
    } catch (const PanelHttpException &error) {
        failure = error;
    }
    if (!m_interceptor)
        throw *failure;
    co_return co_await m_interceptor->onError(std::move(request), std::move(*failure), self);
}

QCoro::Task<PanelResponse> PanelHttpClient::get(const QString &path,
                                                QList<QPair<QString, QString>> query)
{
    return fetch(PanelRequest::get(path, std::move(query)));
}

QCoro::Task<PanelResponse> PanelHttpClient::post(const QString &path, nlohmann::ordered_json body)
{
    return fetch(PanelRequest::post(path, std::move(body)));
}

QCoro::Task<PanelResponse> PanelHttpClient::send(PanelRequest request)
{
    auto self = shared_from_this();
    const QUrl url = request.url();
    if (!url.isValid() || url.host().isEmpty())
        throw PanelHttpException(PanelHttpFailureKind::unknown,
                                 QStringLiteral("Invalid panel address"));

    QNetworkRequest networkRequest(url);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    const PanelHttpTimeouts timeouts = request.timeouts.value_or(PanelHttpTimeouts{});

    QNetworkReply *raw = nullptr;
    if (request.body) {
        const QByteArray payload = QByteArray::fromStdString(request.body->dump());
        networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, payload.size());
        if (request.repeatable) {
            raw = m_manager->sendCustomRequest(networkRequest, request.method, payload);
        } else {
            networkRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
            auto *device = new OneShotUploadDevice(payload, nullptr);
            raw = m_manager->sendCustomRequest(networkRequest, request.method, device);
            device->setParent(raw);
        }
    } else {
        raw = m_manager->sendCustomRequest(networkRequest, request.method);
    }
    NetworkReplyPtr reply(raw);
    if (m_options.policy.certificateRejected) {
        QObject::connect(raw, &QNetworkReply::sslErrors, raw,
                         [policy = m_options.policy, url](const QList<QSslError> &errors) {
                             policy.certificateRejected(url, errors);
                         });
    }
    ReplyWatch watch(raw, timeouts);
    // The body is taken as it arrives and the reply dropped past the limit, so a server
    // cannot make us hold more than that.
    BoundedBody body(raw, kMaxReplyBytes, [&watch] { watch.stop(); });
    // The watch aborts the reply when a phase runs out; this bound only guards against a
    // reply that never reports its end.
    const auto bound = timeouts.connect + timeouts.send + timeouts.receive;
    const bool finished = co_await qCoro(raw).waitForFinished(bound);

    const QNetworkReply::NetworkError error =
        finished ? raw->error() : QNetworkReply::OperationCanceledError;
    const QVariant statusAttribute = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString method = QString::fromLatin1(request.method);

    QByteArray bytes = body.take();
    if (body.passedLimit()) {
        qCDebug(lcPanel) << method << url.path() << "reply too large";
        PanelHttpException failure(
            PanelHttpFailureKind::unknown,
            QStringLiteral("The reply is larger than %1 bytes").arg(kMaxReplyBytes));
        failure.setMayHaveReachedServer(true);
        throw failure;
    }

    if (!finished || watch.timedOutIn()) {
        if (!finished)
            raw->abort();
        const Phase phase = watch.timedOutIn().value_or(Phase::receiving);
        const PanelHttpFailureKind kind =
            phase == Phase::connecting ? PanelHttpFailureKind::connectTimeout
            : phase == Phase::sending  ? PanelHttpFailureKind::sendTimeout
                                       : PanelHttpFailureKind::receiveTimeout;
        qCDebug(lcPanel) << method << url.path() << "timed out";
        PanelHttpException failure(kind, QStringLiteral("The request timed out"), std::nullopt,
                                   PanelHttpInnerError::timeout);
        failure.setMayHaveReachedServer(phase != Phase::connecting || watch.exchanged());
        throw failure;
    }

    if (error != QNetworkReply::NoError &&
        (isTransportError(error) || !statusAttribute.isValid())) {
        const TransportFailure mapped = classify(error);
        qCDebug(lcPanel) << method << url.path() << "failed:" << error;
        PanelHttpException failure(mapped.kind, raw->errorString(), std::nullopt, mapped.inner);
        failure.setMayHaveReachedServer(!mapped.beforeConnection || watch.exchanged());
        throw failure;
    }

    const int status = statusAttribute.toInt();
    if (replyFailedUnderStatus(error, status)) {
        qCDebug(lcPanel) << method << url.path() << "->" << status << "unreadable:" << error;
        PanelHttpException failure(PanelHttpFailureKind::unknown,
                                   QStringLiteral("The reply could not be read"));
        failure.setMayHaveReachedServer(true);
        throw failure;
    }
    const qsizetype size = bytes.size();
    const bool json =
        isJsonContentType(raw->header(QNetworkRequest::ContentTypeHeader).toByteArray());
    PanelResponse response = responseHead(raw, status);
    DecodedBody decoded;
    if (size > kDecodedInPlace) {
        auto decoding =
            QtConcurrent::run([bytes = std::move(bytes), json] { return decodeBody(bytes, json); });
        decoded = co_await decoding;
    } else {
        decoded = decodeBody(bytes, json);
    }
    response.body = std::move(decoded.body);
    const bool malformedJson = decoded.malformedJson;
    qCDebug(lcPanel) << method << url.path() << "->" << status << size << "bytes";
    if (status < 200 || status > 299) {
        throw PanelHttpException(PanelHttpFailureKind::badResponse,
                                 QStringLiteral("Request failed with status %1").arg(status),
                                 std::move(response));
    }
    if (malformedJson) {
        response.body = nullptr;
        throw PanelHttpException(PanelHttpFailureKind::unknown,
                                 QStringLiteral("The reply is not valid JSON"),
                                 std::move(response));
    }
    co_return response;
}
