/*
 * Turns core actions into request lines and hands each reply to the coroutine waiting for it. A
 * typed operation goes through call() or callOnWorker() to sendLine(), which registers a pending
 * request, sends the line and suspends. From there either handleResult() completes the request by
 * its id, or the deadline timer expires it and the waiter gets its default. The table of pending
 * requests and the schedule of deadlines are filled together in registerRequest(), and the timer
 * is re-armed whenever the schedule changes there.
 */
#include "clash/clash_handler_interface.h"

#include "clash/clash_log.h"
#include "clash/clash_message.h"
#include "common/async/detached_task.h"
#include "common/base/common_print.h"
#include "models/delay.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrent>

#include <QCoro/QCoroFuture>

#include <exception>

using namespace std::chrono_literals;

namespace {
// Replies that carry nothing the application reads.
template <typename T> void sendDetached(QCoro::Task<T> task, const char *tag)
{
    // The task moves into a parameter of the wrapper coroutine, so it lives in that coroutine's
    // frame. A capture would die with the temporary lambda while the coroutine is still suspended.
    startDetached(
        [](QCoro::Task<T> inner) -> QCoro::Task<> { co_await std::move(inner); }(std::move(task)),
        QString::fromLatin1(tag));
}
} // namespace

ClashHandlerInterface::ClashHandlerInterface(QObject *parent)
    : QObject(parent)
{
    // One single-shot timer serves all requests; scheduleDeadlines() re-arms it for the earliest
    // step. It is precise because a coarse Qt timer may be 5% off, which is 1.5 s on a 30 s limit.
    m_deadlineTimer.setSingleShot(true);
    m_deadlineTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_deadlineTimer, &QTimer::timeout, this, &ClashHandlerInterface::processDeadlines);
}

ClashHandlerInterface::~ClashHandlerInterface()
{
    // Nobody will expire the waiting requests any more: they yield their defaults now.
    for (const auto &[id, request] : m_pending) {
        // The queue is a member and goes away with this object, while a waiter still holds its
        // request, so the link is cut before the request expires.
        request->setResumeQueue(nullptr);
        if (!request->isCompleted() && !request->isExpired())
            request->expire();
    }
}

// handleResult() finds the waiting request by this whole text, so a reply has to carry it back
// unchanged.
QString ClashHandlerInterface::newRequestId(ActionMethod method)
{
    const auto name = enumStoredText(method);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) +
           QLatin1Char('#') + Naming::id();
}

// With requestTimeout shortened to 300 ms, getProxies gets 50 ms, asyncTestDelay 60 ms,
// updateGeoData 600 ms, setupConfig 1200 ms and an action not listed here 300 ms.
std::chrono::milliseconds ClashHandlerInterface::limitFor(ActionMethod method)
{
    const auto base = Timings::current().requestTimeout; // 30 s in the application
    switch (method) {
    case ActionMethod::getProxies:
        return base / 6;
    case ActionMethod::asyncTestDelay:
        return base / 5;
    case ActionMethod::updateGeoData:
    case ActionMethod::updateExternalProvider:
        return base * 2;
    case ActionMethod::updateConfig:
    case ActionMethod::getConfig:
    case ActionMethod::setupConfig:
        return base * 4;
    default:
        return base;
    }
}

void ClashHandlerInterface::registerRequest(const QString &id,
                                            std::shared_ptr<PendingRequest> request,
                                            std::chrono::milliseconds limit)
{
    request->setResumeQueue(&m_resumeQueue);
    // Runs before the next line, which moves the shared pointer away. The schedule gives back only
    // a weak reference, so it does not keep a request alive once its entry is erased and its
    // waiter is done.
    m_deadlines.add(id, request, limit, Timings::current().requestCleanup);
    m_pending.insert_or_assign(id, std::move(request));
    scheduleDeadlines();
}

void ClashHandlerInterface::expirePending()
{
    // Holds the waiters back until the loop is over. A resumed waiter may send a new request, and
    // that insertion would disturb the iteration over m_pending.
    const ResumeQueue::Batch batch(m_resumeQueue);
    // Entries are marked but not erased here; their removal step in the schedule still comes and
    // takes them out.
    for (const auto &[id, request] : m_pending) {
        if (!request->isCompleted() && !request->isExpired())
            request->expire();
    }
}

// Works through the due steps of the schedule. A request has two: the first expires it if no reply
// came, the later one erases its entry, so a late reply in between still finds the entry.
void ClashHandlerInterface::processDeadlines()
{
    // The single-shot timer has fired, so nothing is armed now. A stale time here could make
    // scheduleDeadlines() believe the timer still covers the next step.
    m_timerDue.reset();
    const ResumeQueue::Batch batch(m_resumeQueue);
    // Read once for the whole loop, so steps falling due while it runs wait for the next timer
    // shot.
    const auto now = RequestDeadlines::Clock::now();
    while (auto step = m_deadlines.takeDue(now)) {
        if (step->removesEntry) {
            m_pending.erase(step->id);
        } else if (const auto request = step->request.lock()) {
            if (!request->isCompleted())
                request->expire();
        }
    }
    // The batch is still open here, so the timer is already set for the remaining steps when the
    // waiters resume and send new requests.
    scheduleDeadlines();
}

void ClashHandlerInterface::scheduleDeadlines()
{
    const auto due = m_deadlines.nextDue();
    if (!due) {
        m_deadlineTimer.stop();
        m_timerDue.reset();
        return;
    }
    // Requests of one limit fall due in the order they were sent, so a new request rarely
    // moves the timer.
    if (m_timerDue && *m_timerDue <= *due && m_deadlineTimer.isActive())
        return;
    // Rounded up so the timer does not fire before the step is due: 4.2 ms left becomes 5 ms,
    // where 4 ms would wake it with nothing to take. An overdue step gives a negative wait, which
    // the next line raises to 0.
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(*due - RequestDeadlines::Clock::now());
    m_deadlineTimer.start(std::max(wait, 0ms));
    m_timerDue = *due;
}

// Pushed messages go to the hub; other replies complete the request with the same id. A getConfig
// reply becomes a Result first: success with null data is a success without a value, and a failure
// code keeps its error through toResult(). Other actions pass on the bare data without looking at
// the code. The entry stays in m_pending until its removal step.
void ClashHandlerInterface::handleResult(ActionResult result)
{
    std::shared_ptr<PendingRequest> request;
    if (result.id) {
        if (const auto found = m_pending.find(*result.id); found != m_pending.end())
            request = found->second;
    }
    try {
        if (result.method == ActionMethod::message) {
            if (!result.data.is_object())
                record::typeError("Map<String, dynamic>", record::JsonValue(result.data));
            if (m_messages)
                m_messages->add(result.data);
            // A message that also carries the id of a waiting request answers it with a plain
            // true.
            if (request)
                request->complete(true);
            return;
        }
        // No id, an unknown id, or an entry already removed by the clean-up: nobody waits for this
        // reply, so it is dropped without a log line.
        if (!request)
            return;
        // The data is handed over, not copied: it may be a whole configuration.
        if (result.method == ActionMethod::getConfig && result.code == ResultType::success)
            request->completeResult(Result<Json>::success(
                result.data.is_null() ? std::nullopt
                                      : std::optional<Json>(std::move(result.data))));
        else if (result.method == ActionMethod::getConfig)
            request->completeResult(result.toResult());
        else
            request->complete(std::move(result.data));
    } catch (const std::exception &error) {
        CommonPrint::log(lcClash(), result.id.value_or(QStringLiteral("null")) +
                                        QStringLiteral(" error ") +
                                        QString::fromUtf8(error.what()));
    }
}

QCoro::Task<bool> ClashHandlerInterface::init(const InitParams &params)
{
    // The params travel as a JSON text inside the envelope, not as a nested object: {"a":1} is
    // sent as the string "{\"a\":1}". The other operations that call dump() do the same.
    return call<bool>(ActionMethod::initClash, toJson(params).dump());
}

QCoro::Task<bool> ClashHandlerInterface::isInit()
{
    return call<bool>(ActionMethod::getIsInit);
}

QCoro::Task<bool> ClashHandlerInterface::forceGc()
{
    return call<bool>(ActionMethod::forceGc);
}

QCoro::Task<QString> ClashHandlerInterface::validateConfig(const QString &document)
{
    // The size counts UTF-16 units, so 65536 characters of plain ASCII already go to the worker.
    // The lambda captures the document by value because the caller's reference may be gone when it
    // runs.
    if (document.size() >= kWorkerDocumentSize)
        return callOnWorker(ActionMethod::validateConfig,
                            [document] { return Json(document.toStdString()); });
    return call<QString>(ActionMethod::validateConfig, document.toStdString(),
                         {.defaultValue = kNoAnswer});
}

QCoro::Task<QString> ClashHandlerInterface::validateConfigUtf8(const QByteArray &document)
{
    // Here the size is in bytes, so a document with many non-ASCII characters reaches the limit
    // with fewer characters than in validateConfig().
    if (document.size() >= kWorkerDocumentSize)
        return callOnWorker(ActionMethod::validateConfig,
                            [document] { return Json(document.toStdString()); });
    return call<QString>(ActionMethod::validateConfig, document.toStdString(),
                         {.defaultValue = kNoAnswer});
}

QCoro::Task<QString> ClashHandlerInterface::updateConfig(const UpdateParams &params)
{
    return call<QString>(ActionMethod::updateConfig, toJson(params).dump(),
                         {.defaultValue = kNoAnswer});
}

QCoro::Task<Result<Json>> ClashHandlerInterface::getConfig(const QString &path)
{
    return call<Result<Json>>(ActionMethod::getConfig, path.toStdString(),
                              {.defaultValue = Result<Json>::error(kNoAnswer)});
}

QCoro::Task<Json> ClashHandlerInterface::getProxies()
{
    // The null data is spelled out only to reach the options. The default is an empty object
    // because the plain one would be null, which is not a map.
    return call<Json>(ActionMethod::getProxies, nullptr, {.defaultValue = Json::object()});
}

QCoro::Task<QString> ClashHandlerInterface::changeProxy(const ChangeProxyParams &params)
{
    // No default is given, so silence from the core yields an empty text, the same as an empty
    // reply.
    return call<QString>(ActionMethod::changeProxy, toJson(params).dump());
}

QCoro::Task<QString> ClashHandlerInterface::getTraffic()
{
    return call<QString>(ActionMethod::getTraffic);
}

QCoro::Task<QString> ClashHandlerInterface::getTotalTraffic()
{
    return call<QString>(ActionMethod::getTotalTraffic);
}

void ClashHandlerInterface::resetTraffic()
{
    // The request is registered like any other, so it counts in pendingCount() and expires if no
    // reply comes; only its result is discarded.
    sendDetached(call<Json>(ActionMethod::resetTraffic), "[ClashCore] resetTraffic");
}

QCoro::Task<QString> ClashHandlerInterface::asyncTestDelay(const QString &url,
                                                           const QString &proxyName)
{
    const Json data = {{"proxy-name", proxyName.toStdString()},
                       {"timeout", 5000},
                       {"test-url", url.toStdString()}};
    // The callback runs only when the limit passes, after the caller's references may have ended,
    // so it keeps its own copies of the address and name.
    return call<QString>(
        ActionMethod::asyncTestDelay, data.dump(), {.onTimeout = [url, proxyName] {
            return QString::fromStdString(toJson(Delay{proxyName, url, -1}).dump());
        }});
}

QCoro::Task<Json> ClashHandlerInterface::getConnections()
{
    return call<Json>(ActionMethod::getConnections);
}

void ClashHandlerInterface::closeConnections()
{
    sendDetached(call<bool>(ActionMethod::closeConnections), "[ClashCore] closeConnections");
}

void ClashHandlerInterface::closeConnection(const QString &id)
{
    sendDetached(call<bool>(ActionMethod::closeConnection, id.toStdString()),
                 "[ClashCore] closeConnection");
}

QCoro::Task<QString> ClashHandlerInterface::getExternalProviders()
{
    return call<QString>(ActionMethod::getExternalProviders);
}

QCoro::Task<QString> ClashHandlerInterface::getExternalProvider(const QString &name)
{
    return call<QString>(ActionMethod::getExternalProvider, name.toStdString());
}

QCoro::Task<QString> ClashHandlerInterface::updateGeoData(const UpdateGeoDataParams &params)
{
    return call<QString>(ActionMethod::updateGeoData, toJson(params).dump(),
                         {.defaultValue = kNoAnswer});
}

QCoro::Task<QString> ClashHandlerInterface::updateExternalProvider(const QString &name)
{
    return call<QString>(ActionMethod::updateExternalProvider, name.toStdString(),
                         {.defaultValue = kNoAnswer});
}

QCoro::Task<QString> ClashHandlerInterface::sideLoadExternalProvider(const QString &providerName,
                                                                     const QString &data)
{
    const Json params = {{"providerName", providerName.toStdString()},
                         {"data", data.toStdString()}};
    return call<QString>(ActionMethod::sideLoadExternalProvider, params.dump(),
                         {.defaultValue = kNoAnswer});
}

void ClashHandlerInterface::startLog()
{
    sendDetached(call<Json>(ActionMethod::startLog), "[ClashCore] startLog");
}

void ClashHandlerInterface::stopLog()
{
    sendDetached(call<bool>(ActionMethod::stopLog), "[ClashCore] stopLog");
}

QCoro::Task<bool> ClashHandlerInterface::startListener()
{
    return call<bool>(ActionMethod::startListener);
}

QCoro::Task<bool> ClashHandlerInterface::stopListener()
{
    return call<bool>(ActionMethod::stopListener);
}

QCoro::Task<QString> ClashHandlerInterface::getMemory()
{
    return call<QString>(ActionMethod::getMemory);
}

QCoro::Task<QString> ClashHandlerInterface::setupConfig(SetupParams params)
{
    // Moved into shared ownership so that the worker's job can hold the params without copying the
    // configuration.
    return setupConfig(std::make_shared<const SetupParams>(std::move(params)));
}

QCoro::Task<QString> ClashHandlerInterface::setupConfig(std::shared_ptr<const SetupParams> params)
{
    // A whole configuration can be large: its text is written straight from the params,
    // without a copy of the configuration as a tree first.
    return callOnWorker(ActionMethod::setupConfig,
                        [params = std::move(params)] { return Json(record::toJsonText(*params)); });
}

QCoro::Task<QString>
ClashHandlerInterface::setupConfigText(std::shared_ptr<const std::string> paramsText)
{
    return callOnWorker(ActionMethod::setupConfig,
                        [paramsText = std::move(paramsText)] { return Json(*paramsText); });
}

// Encodes on a worker, then returns to the calling thread to register and send. The job uses only
// captured values and never this object, which may be destroyed while it runs.
QCoro::Task<QString> ClashHandlerInterface::callOnWorker(ActionMethod method,
                                                         std::function<Json()> makeData)
{
    QPointer<ClashHandlerInterface> self(this);
    QString id = newRequestId(method);
    auto encoding = QtConcurrent::run([method, makeData = std::move(makeData), id] {
        return Action{method, makeData(), id}.toJsonText();
    });
    QByteArray line = co_await encoding;
    // The handler was destroyed during the encoding: no member may be touched, and nothing has
    // been registered or sent yet.
    if (!self)
        co_return kNoAnswer;
    // The limit starts with the registration in sendLine(), so the time spent on encoding does not
    // count against the core.
    InvokeOptions<QString> options{.defaultValue = kNoAnswer, .timeout = limitFor(method)};
    // A QCoro task starts at once, so the request is registered and the line sent within this
    // call. What follows the wait uses only the request and the options, not the handler.
    auto sending = sendLine<QString>(std::move(id), std::move(line), std::move(options));
    co_return co_await sending;
}

QCoro::Task<bool> ClashHandlerInterface::flushFakeIP()
{
    return call<bool>(ActionMethod::flushFakeIP);
}

QCoro::Task<bool> ClashHandlerInterface::flushDnsCache()
{
    return call<bool>(ActionMethod::flushDnsCache);
}

QCoro::Task<bool> ClashHandlerInterface::setState(const CoreState &state)
{
    return call<bool>(ActionMethod::setState, toJson(state).dump());
}
