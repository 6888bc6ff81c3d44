#pragma once

#include "clash/pending_request.h"
#include "clash/request_deadlines.h"
#include "clash/resume_queue.h"
#include "common/async/timings.h"
#include "common/base/naming.h"
#include "enum/enums.h"
#include "models/action.h"
#include "models/action_result.h"
#include "models/change_proxy_params.h"
#include "models/core_state.h"
#include "models/init_params.h"
#include "models/result.h"
#include "models/setup_params.h"
#include "models/update_geo_data_params.h"
#include "models/update_params.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

class ClashMessage;

// What a request yields when the core does not answer in time. A plain default, or a value
// computed at that moment; without either, "" for text, false for bool and null otherwise.
template <typename T> struct InvokeOptions {
    std::optional<T> defaultValue;
    std::function<T()> onTimeout;
    std::optional<std::chrono::milliseconds> timeout; // Timings::requestTimeout when absent
};

// The request matcher of the core link: gives every request an id, keeps a pending entry for
// it, sends it through the transport and matches the core's replies to the waiting requests.
// One typed operation per action of the core. The transport (the socket server on the
// desktop, a fake in tests) derives from it and provides the sending and its life cycle.
class ClashHandlerInterface : public QObject {
    Q_OBJECT
public:
    // What a text action that must not read as success yields when the core is silent.
    static inline const QString kNoAnswer = QStringLiteral("core did not answer");

    explicit ClashHandlerInterface(QObject *parent = nullptr);
    ~ClashHandlerInterface() override;

    // Pushed messages ("message" replies) go to this hub; without one they are dropped.
    void setMessageHub(ClashMessage *hub) { m_messages = hub; }
    // The time limit of an action: 5 s for getProxies, 6 s for asyncTestDelay, 60 s for
    // geodata and provider updates, 120 s for whole configurations, 30 s for the others; all
    // in proportion to Timings::requestTimeout, so tests can shorten them together.
    static std::chrono::milliseconds limitFor(ActionMethod method);

    // Transport: writes one request line (the JSON text of an Action envelope) to the core.
    virtual void sendMessage(const QByteArray &text) = 0;
    // Transport life cycle: socket bound, core stopped, socket closed and deleted.
    virtual QCoro::Task<bool> preload() = 0;
    virtual QCoro::Task<bool> shutdown() = 0;
    virtual QCoro::Task<bool> destroy() = 0;

    template <typename T>
    QCoro::Task<T> invoke(ActionMethod method, Json data = nullptr, InvokeOptions<T> options = {});

    // Called once per line the core sends. Never throws: a reply that cannot be applied is
    // logged as "<id> error <what>" and dropped.
    void handleResult(ActionResult result);

    int pendingCount() const { return static_cast<int>(m_pending.size()); }

    // The actions of the core.
    QCoro::Task<bool> init(const InitParams &params);
    QCoro::Task<bool> isInit();
    QCoro::Task<bool> forceGc();
    // A document from this size on is encoded on a worker thread (see callOnWorker()).
    static constexpr qsizetype kWorkerDocumentSize = qsizetype{64} * 1024;
    QCoro::Task<QString> validateConfig(const QString &document);
    // The same for a document held as UTF-8, which goes out as it is.
    QCoro::Task<QString> validateConfigUtf8(const QByteArray &document);
    QCoro::Task<QString> updateConfig(const UpdateParams &params);
    // A time-out is an error result too, never an empty configuration.
    QCoro::Task<Result<Json>> getConfig(const QString &path);
    // A map of every proxy and group by name; empty when the core is silent.
    QCoro::Task<Json> getProxies();
    QCoro::Task<QString> changeProxy(const ChangeProxyParams &params);
    QCoro::Task<QString> getTraffic();
    QCoro::Task<QString> getTotalTraffic();
    void resetTraffic();
    // The JSON text of a Delay; one with value -1 when the test got no answer in time.
    QCoro::Task<QString> asyncTestDelay(const QString &url, const QString &proxyName);
    // The reply as it came: a JSON text of the connections (kept as UTF-8, as it can be large).
    QCoro::Task<Json> getConnections();
    void closeConnections();
    void closeConnection(const QString &id);
    QCoro::Task<QString> getExternalProviders();
    QCoro::Task<QString> getExternalProvider(const QString &name);
    QCoro::Task<QString> updateGeoData(const UpdateGeoDataParams &params);
    QCoro::Task<QString> updateExternalProvider(const QString &name);
    QCoro::Task<QString> sideLoadExternalProvider(const QString &providerName, const QString &data);
    void startLog();
    void stopLog();
    QCoro::Task<bool> startListener();
    QCoro::Task<bool> stopListener();
    QCoro::Task<QString> getMemory();
    QCoro::Task<QString> setupConfig(SetupParams params);
    // The same over shared params, which the request encoding reads without copying them.
    QCoro::Task<QString> setupConfig(std::shared_ptr<const SetupParams> params);
    // The same from the params' JSON text (record::toJsonText), written once by the caller.
    QCoro::Task<QString> setupConfigText(std::shared_ptr<const std::string> paramsText);
    QCoro::Task<bool> flushFakeIP();
    QCoro::Task<bool> flushDnsCache();
    QCoro::Task<bool> setState(const CoreState &state);

protected:
    // Opened by a transport around the lines it handles in one go: the requests they complete
    // resume their waiters once the batch is over instead of on a later turn of the event loop.
    ResumeQueue &resumeQueue() { return m_resumeQueue; }
    // Ends every request still waiting as if its time limit had passed (the core that was to
    // answer it is gone).
    void expirePending();

private:
    template <typename T> static T plainDefault();
    static QString newRequestId(ActionMethod method);
    // Sends a request line built for `id` and waits for its reply.
    template <typename T>
    QCoro::Task<T> sendLine(QString id, QByteArray line, InvokeOptions<T> options);
    // Sends an action whose time limit comes from the action table.
    template <typename T>
    QCoro::Task<T> call(ActionMethod method, Json data = nullptr, InvokeOptions<T> options = {});
    // call() for an action whose data is large (a whole configuration): the data is made, and
    // the request line encoded, on a worker thread, so the interface thread is not held for
    // the milliseconds that takes. The line goes out a turn of the event loop later.
    QCoro::Task<QString> callOnWorker(ActionMethod method, std::function<Json()> makeData);
    void registerRequest(const QString &id, std::shared_ptr<PendingRequest> request,
                         std::chrono::milliseconds limit);
    void processDeadlines();
    void scheduleDeadlines();

    ClashMessage *m_messages = nullptr;
    ResumeQueue m_resumeQueue;
    struct IdHash {
        size_t operator()(const QString &id) const noexcept { return qHash(id); }
    };
    // Node-based with cached hashes: at a high request rate the table holds every request of
    // the last limit + clean-up time, and growing it must not move or re-compare entries.
    std::unordered_map<QString, std::shared_ptr<PendingRequest>, IdHash> m_pending;
    RequestDeadlines m_deadlines;
    QTimer m_deadlineTimer;
    std::optional<RequestDeadlines::Clock::time_point> m_timerDue; // what the timer is armed for
};

template <typename T> T ClashHandlerInterface::plainDefault()
{
    if constexpr (std::is_same_v<T, QString>)
        return QString();
    else if constexpr (std::is_same_v<T, bool>)
        return false;
    else
        return T{};
}

template <typename T>
QCoro::Task<T> ClashHandlerInterface::invoke(ActionMethod method, Json data,
                                             InvokeOptions<T> options)
{
    QString id = newRequestId(method);
    QByteArray line = Action{method, std::move(data), id}.toJsonText();
    return sendLine<T>(std::move(id), std::move(line), std::move(options));
}

template <typename T>
QCoro::Task<T> ClashHandlerInterface::sendLine(QString id, QByteArray line,
                                               InvokeOptions<T> options)
{
    auto request = std::make_shared<TypedPendingRequest<T>>();
    // Registered before the send, so a reply can never arrive before its entry exists.
    registerRequest(id, request, options.timeout.value_or(Timings::current().requestTimeout));
    sendMessage(line);

    co_await *request;
    if (auto value = request->takeValue())
        co_return std::move(*value);
    if (options.onTimeout)
        co_return options.onTimeout();
    co_return options.defaultValue ? std::move(*options.defaultValue) : plainDefault<T>();
}

template <typename T>
QCoro::Task<T> ClashHandlerInterface::call(ActionMethod method, Json data, InvokeOptions<T> options)
{
    options.timeout = limitFor(method);
    return invoke<T>(method, std::move(data), std::move(options));
}
