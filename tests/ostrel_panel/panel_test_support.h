#pragma once

#include "ostrel_panel/storage/memory_preferences_store.h"
#include "ostrel_panel/storage/memory_secure_store.h"
#include "support/run_task.h"

#include <QByteArray>
#include <QEventLoop>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTimer>
#include <QUrlQuery>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// Processes events for a short while (lets queued calls run).
void spinEvents(std::chrono::milliseconds duration = std::chrono::milliseconds(20));

struct RecordedRequest {
    QByteArray method;
    QString path;
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    bool hasHeader(const QByteArray &name) const;
    QByteArray header(const QByteArray &name) const;
    nlohmann::ordered_json json() const;
};

struct ScriptedReply {
    enum class Action { respond, hold, drop };
    Action action = Action::respond;
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    bool sendLength = true; // without it the body ends when the connection closes
    QList<QPair<QByteArray, QByteArray>> headers; // sent after the standard ones

    static ScriptedReply json(const nlohmann::ordered_json &value, int status = 200);
    static ScriptedReply text(const QByteArray &body, int status = 200);
    static ScriptedReply hold() { return withAction(Action::hold); }
    static ScriptedReply drop() { return withAction(Action::drop); }

private:
    static ScriptedReply withAction(Action action)
    {
        ScriptedReply reply;
        reply.action = action;
        return reply;
    }
};

// A loopback HTTP/1.1 server whose every answer the test decides: a reply, no reply at
// all, or a connection closed after the request was read. It records what it received.
class ScriptedHttpServer : public QObject {
public:
    using Handler = std::function<ScriptedReply(const RecordedRequest &)>;

    ScriptedHttpServer();
    ~ScriptedHttpServer() override;

    QString baseUrl() const;
    quint16 port() const { return m_server.serverPort(); }
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Answers every request with this JSON body.
    void reply(const nlohmann::ordered_json &body, int status = 200);

    QList<RecordedRequest> requests;

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    Handler m_handler;
};

// A port on 127.0.0.1 where nothing listens.
quint16 closedPort();

// Puts the panel client into a known state for one test: in-memory stores, short time
// limits, a hand-driven clock, no hooks, no cached clients.
class PanelTestEnvironment {
public:
    PanelTestEnvironment();
    ~PanelTestEnvironment();

    std::shared_ptr<MemoryPreferencesStore> preferences;
    std::shared_ptr<MemorySecureStore> secure;

    void storeBaseUrl(const QString &address);
    void advanceClock(std::chrono::milliseconds by);

private:
    std::shared_ptr<std::chrono::steady_clock::time_point> m_now;
};

// The demo panel binary, started on a free port for one test case.
class DemoPanelProcess {
public:
    explicit DemoPanelProcess(const QStringList &arguments = {});
    ~DemoPanelProcess();

    bool isRunning() const { return !m_baseUrl.isEmpty(); }
    QString baseUrl() const { return m_baseUrl; }
    QString output() const { return m_output; }
    // Collects what the process printed since, waiting up to `wait` when nothing is there
    // yet (the e-mail codes it prints), and gives the whole output.
    QString readOutput(std::chrono::milliseconds wait = std::chrono::milliseconds(2000));

private:
    QProcess m_process;
    QString m_baseUrl;
    QString m_output;
};
