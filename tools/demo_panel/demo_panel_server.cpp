#include "demo_panel_server.h"

#include "demo_request_body.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

using Json = nlohmann::ordered_json;

namespace {

QByteArray methodName(QHttpServerRequest::Method method)
{
    const char *key =
        QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(static_cast<int>(method));
    return QByteArray(key ? key : "UNKNOWN").toUpper();
}

// Numbers and flags become texts: what a panel with sloppy value kinds would send.
void spoilKinds(Json &value)
{
    if (value.is_number() || value.is_boolean()) {
        value = value.dump();
    } else if (value.is_array() || value.is_object()) {
        for (Json &child : value)
            spoilKinds(child);
    }
}

void writeReply(QHttpServerResponder &responder, const DemoReply &reply)
{
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    responder.writeHeader("Content-Type", reply.contentType);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    for (const auto &[name, value] : reply.headers)
        responder.writeHeader(name, value);
    responder.writeBody(reply.body);
}

} // namespace

DemoPanelServer::DemoPanelServer(DemoPanel &panel, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_panel(panel)
{
}

DemoReply DemoPanelServer::reply(const QHttpServerRequest &request, const QString &path)
{
    const DemoOptions &options = m_panel.options();
    const bool affected = options.switchesApplyTo(path);
    if (affected && options.forcedStatus != 0)
        return DemoReply::refuse(options.forcedStatus, QStringLiteral("未登录或登陆已过期"));
    if (affected && options.errorEnvelope) {
        return DemoReply::json(
            200, {{"code", 1}, {"message", "演示面板：模拟的业务错误"}, {"data", nullptr}});
    }
    DemoCall call;
    call.method = methodName(request.method());
    call.path = path;
    call.query = request.query();
    call.body = parseRequestBody(request.body());
    call.token = request.value("authorization");
    call.user = m_panel.userForToken(call.token);
    DemoReply reply = m_panel.handle(call);
    if (affected && options.wrongKinds && reply.contentType == "application/json") {
        Json json = Json::parse(reply.body.begin(), reply.body.end(), nullptr, false);
        if (json.is_object() && json.contains("data")) {
            spoilKinds(json["data"]);
            reply.body = QByteArray::fromStdString(json.dump());
        }
    }
    return reply;
}

// How long, and how much of, the rest of a refused request is read before the connection closes.
constexpr auto kDrainTime = std::chrono::seconds(2);
constexpr qint64 kMaxDrainedBytes = qint64(4) << 20;
// What the requests of all connections may hold at once, read but not yet answered: each may
// bring kMaxRequestBytes, and a few hundred at once would otherwise hold hundreds of megabytes.
constexpr qint64 kMaxHeldBytes = qint64(16) << 20;

// What one connection brought of its current request, kept beside its socket. A connection
// that brings nothing of a request (a new one, or one that waits after an answer) is closed
// once the request's time is up, as a request that stalls is.
class RequestIntake : public QObject {
public:
    RequestIntake(QTcpSocket *socket, std::chrono::milliseconds requestTime,
                  std::shared_ptr<qint64> held)
        : QObject(socket)
        , m_socket(socket)
        , m_requestTime(requestTime)
        , m_held(std::move(held))
    {
        m_clock.setSingleShot(true);
        connect(&m_clock, &QTimer::timeout, this, [this] {
            if (m_pending == 0) {
                m_socket->disconnectFromHost();
                return;
            }
            refuse(408, QByteArrayLiteral("Request Timeout"),
                   QByteArrayLiteral("The request did not come whole within ") +
                       QByteArray::number(qint64(m_requestTime.count())) + " ms");
        });
        m_clock.start(m_requestTime);
    }
    ~RequestIntake() override { letGo(); }
    RequestIntake(const RequestIntake &) = delete;
    RequestIntake &operator=(const RequestIntake &) = delete;

    // Runs on every arrival, before the HTTP server reads it.
    void arrived()
    {
        if (m_refused) {
            m_drained += m_socket->readAll().size();
            if (m_drained > kMaxDrainedBytes)
                m_socket->disconnectFromHost();
            return;
        }
        const qint64 available = m_socket->bytesAvailable();
        if (m_pending == 0 && available > 0)
            m_clock.start(m_requestTime);
        if (!m_headRead)
            readHead(m_socket->peek(std::min(available, kMaxRequestBytes)));
        m_pending += available;
        *m_held += available;
        if (!m_refused && m_pending > kMaxRequestBytes)
            refuseTooLarge();
        else if (!m_refused && *m_held > kMaxHeldBytes)
            refuse(503, QByteArrayLiteral("Service Unavailable"),
                   QByteArrayLiteral("Too many requests are coming in at once"));
    }

    // The request was handed over whole.
    void read()
    {
        letGo();
        m_head.clear();
        m_headRead = false;
        m_clock.stop();
    }

    // An answer went out: the connection may wait for the next request for a request's time.
    void answered()
    {
        if (m_pending == 0 && !m_refused)
            m_clock.start(m_requestTime);
    }

private:
    // Takes the head as it comes; once it is whole, a declared length past the bound is
    // refused before the body comes.
    void readHead(const QByteArray &bytes)
    {
        m_head += bytes;
        const qsizetype end = m_head.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        m_headRead = true;
        for (const QByteArray &line : m_head.left(end).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0 || line.left(colon).trimmed().toLower() != "content-length")
                continue;
            bool ok = false;
            const qint64 length = line.mid(colon + 1).trimmed().toLongLong(&ok);
            if (!ok || length > kMaxRequestBytes)
                refuseTooLarge();
            return;
        }
    }

    void refuseTooLarge()
    {
        refuse(413, QByteArrayLiteral("Payload Too Large"),
               QByteArrayLiteral("The request is larger than ") +
                   QByteArray::number(kMaxRequestBytes) + " bytes");
    }

    // What this connection's request held no longer counts.
    void letGo()
    {
        *m_held -= m_pending;
        m_pending = 0;
    }

    void refuse(int status, const QByteArray &reason, const QByteArray &message)
    {
        m_refused = true;
        m_clock.stop();
        letGo();
        m_socket->readAll();
        const QByteArray body =
            QByteArrayLiteral(R"({"message":")") + message + QByteArrayLiteral(R"(","data":null})");
        m_socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                        "\r\nContent-Type: application/json\r\nConnection: close\r\n"
                        "Content-Length: " +
                        QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // Closing with the rest of the body still coming would reset the connection, and a
        // reset can take the answer with it before the client reads it: the rest is read and
        // dropped for a while (and up to a bound) first.
        QTimer::singleShot(kDrainTime, m_socket, &QTcpSocket::disconnectFromHost);
    }

    QTcpSocket *m_socket;
    const std::chrono::milliseconds m_requestTime;
    std::shared_ptr<qint64> m_held; // what every connection's request holds
    QTimer m_clock;
    QByteArray m_head;
    bool m_headRead = false;
    qint64 m_pending = 0;
    bool m_refused = false;
    qint64 m_drained = 0;
};

DemoIntake::DemoIntake(std::chrono::milliseconds requestTime, QObject *parent)
    : QTcpServer(parent)
    , m_requestTime(requestTime)
{
}

// The socket's property that names its RequestIntake.
const char *const kIntake = "demoRequestIntake";

void DemoIntake::requestRead(QTcpSocket *socket)
{
    if (auto *intake = static_cast<RequestIntake *>(socket->property(kIntake).value<QObject *>()))
        intake->read();
}

void DemoIntake::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    auto *intake = new RequestIntake(socket, m_requestTime, m_heldBytes);
    socket->setProperty(kIntake, QVariant::fromValue<QObject *>(intake));
    // Connected before the HTTP server's own reading, so this runs first on every arrival.
    connect(socket, &QTcpSocket::readyRead, intake, &RequestIntake::arrived);
    connect(socket, &QTcpSocket::bytesWritten, intake, &RequestIntake::answered);
    addPendingConnection(socket);
}

bool DemoPanelServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    DemoIntake::requestRead(socket);
    QString path = request.url().path();
    // Panels often live under /api/v1; the demo answers both ways.
    if (path.startsWith(QStringLiteral("/api/v1/")))
        path = path.mid(7);
    const DemoOptions &options = m_panel.options();
    const bool affected = options.switchesApplyTo(path);
    const QPointer<QTcpSocket> guard(socket);

    if (affected && options.dropConnections) {
        // The request was read in full; the answer never comes.
        QMetaObject::invokeMethod(
            this,
            [guard] {
                if (guard)
                    guard->abort();
            },
            Qt::QueuedConnection);
        return true;
    }
    const DemoReply answer = reply(request, path);
    if (affected && options.loseReplies) {
        // Done on the panel's side; the answer is lost on the way back.
        QMetaObject::invokeMethod(
            this,
            [guard] {
                if (guard)
                    guard->abort();
            },
            Qt::QueuedConnection);
        return true;
    }
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    if (affected && options.delayMs > 0) {
        QTimer::singleShot(options.delayMs, this, [guard, responder, answer] {
            if (guard && guard->state() == QAbstractSocket::ConnectedState)
                writeReply(*responder, answer);
        });
    } else {
        writeReply(*responder, answer);
    }
    return true;
}

void DemoPanelServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    writeReply(responder, DemoReply::refuse(404, QStringLiteral("Not found")));
}
