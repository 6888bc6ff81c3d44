#include "demo_panel_server.h"

#include "demo_request_body.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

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
    call.user = m_panel.userForToken(request.value("authorization"));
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

// What a connection brought since its last whole request, and whether it was refused.
const char *const kPendingBytes = "demoPendingBytes";
const char *const kRefused = "demoRefused";

void DemoIntake::requestRead(QTcpSocket *socket)
{
    socket->setProperty(kPendingBytes, qint64{0});
}

void DemoIntake::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Connected before the HTTP server's own reading, so this runs first on every arrival.
    connect(socket, &QTcpSocket::readyRead, socket, [socket] {
        if (socket->property(kRefused).toBool()) {
            socket->readAll();
            return;
        }
        const qint64 pending =
            socket->property(kPendingBytes).toLongLong() + socket->bytesAvailable();
        socket->setProperty(kPendingBytes, pending);
        if (pending <= kMaxRequestBytes)
            return;
        socket->setProperty(kRefused, true);
        socket->readAll();
        const QByteArray body = QByteArrayLiteral(R"({"message":"The request is larger than )") +
                                QByteArray::number(kMaxRequestBytes) +
                                QByteArrayLiteral(R"( bytes","data":null})");
        socket->write(QByteArrayLiteral("HTTP/1.1 413 Payload Too Large\r\n"
                                        "Content-Type: application/json\r\n"
                                        "Connection: close\r\nContent-Length: ") +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    });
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
