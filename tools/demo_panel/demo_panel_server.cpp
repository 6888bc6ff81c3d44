#include "demo_panel_server.h"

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

Json parseBody(const QByteArray &bytes)
{
    if (bytes.trimmed().isEmpty())
        return Json::object();
    Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!json.is_discarded() && json.is_object())
        return json;
    // Form bodies are accepted too, as the panel does.
    Json form = Json::object();
    const QUrlQuery query(QString::fromUtf8(bytes));
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        form[key.toStdString()] = value.toStdString();
    return form;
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
    call.body = parseBody(request.body());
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

bool DemoPanelServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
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
