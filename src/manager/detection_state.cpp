/*
 * Turns requests for the public address into one answer that counts. startCheck() goes through the
 * debouncer to checkIpNow(), while switchToDomesticIp() runs domesticNow() directly; both renew
 * the cancel token, take a new request number, publish a loading record and wait in guarded().
 * handleResponse() then maps the result to an address or a message and applies the mask. `m_state`
 * holds what is shown, possibly masked, and `m_savedIpInfo` the real record behind the mask, so
 * the two must change together.
 */
#include "manager/detection_state.h"

#include "common/async/cancel_token.h"
#include "common/async/debouncer.h"
#include "common/async/detached_task.h"
#include "common/async/guarded_call.h"
#include "common/async/timings.h"
#include "state/state.h"

#include <QPointer>

#include <exception>
#include <utility>

namespace {
const QString kCancelledMessage = QStringLiteral("cancelled");
} // namespace

DetectionState::DetectionState(GlobalState &state, Debouncer &debouncer, Seams seams,
                               QObject *parent)
    : QObject(parent)
    , m_globalState(state)
    , m_debouncer(debouncer)
    , m_seams(std::move(seams))
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        // Tested again when the timer fires, since another check may have brought an address or be
        // loading by then.
        if (!m_state.ipInfo && !m_state.isLoading)
            startCheck();
    });
}

DetectionState::~DetectionState()
{
    cancelPreviousRequest();
}

void DetectionState::setState(NetworkDetectionState state)
{
    publish(std::move(state));
}

void DetectionState::tryStartCheck()
{
    if (m_state.isLoading || m_state.ipInfo)
        return;
    // `m_lastCoreRunning` is tested for presence, not for its value: a stored false still means
    // that a check has run.
    if (!m_lastCoreRunning || m_state.errorMessage)
        startCheck();
}

void DetectionState::startCheck()
{
    if (!canCheck())
        return;
    const Timings &timings = Timings::current();
    m_debouncer.call(
        FunctionTag::checkIp, [this] { return checkIpNow(); },
        m_isFirstCheck ? timings.checkIpFirst : timings.checkIpLater, this);
}

void DetectionState::manualRefresh()
{
    setPrivacy(false);
    m_savedIpInfo.reset();
    publish({.isLoading = true, .ipInfo = {}, .errorMessage = {}});
    startCheck();
}

void DetectionState::switchToDomesticIp()
{
    startDetached(domesticNow(), QStringLiteral("[CheckIp]"));
}

void DetectionState::toggleIpPrivacy()
{
    setPrivacy(!m_isIpPrivacy);
    if (!m_state.ipInfo)
        return;
    NetworkDetectionState next = m_state;
    if (m_isIpPrivacy) {
        m_savedIpInfo = m_state.ipInfo;
        next.ipInfo->ip = maskedIp;
    } else if (m_savedIpInfo) {
        next.ipInfo = std::exchange(m_savedIpInfo, std::nullopt);
    } else {
        return;
    }
    publish(std::move(next));
}

bool DetectionState::canCheck() const
{
    const AppState &app = m_globalState.appState();
    return app.isInit && app.pageLabel == PageLabel::dashboard;
}

bool DetectionState::coreRunning() const
{
    return m_globalState.appState().runTime.has_value();
}

void DetectionState::cancelPreviousRequest()
{
    // The member is emptied before cancel() runs, so anything called from within cancel() finds no
    // token to cancel twice.
    if (std::shared_ptr<CancelToken> token = std::exchange(m_cancelToken, nullptr))
        token->cancel();
}

std::shared_ptr<CancelToken> DetectionState::renewCancelToken()
{
    cancelPreviousRequest();
    m_cancelToken = std::make_shared<CancelToken>();
    return m_cancelToken;
}

// The check and the token are taken by value, so they live in the coroutine's frame for the whole
// wait, whatever happens to the detector's members. Exceptions become error results, which leaves
// the callers one kind of failure to handle.
QCoro::Task<Result<IpInfo>> DetectionState::guarded(Check check,
                                                    std::shared_ptr<CancelToken> cancel)
{
    if (!check)
        co_return Result<IpInfo>::success();
    try {
        co_return co_await check(std::move(cancel));
    } catch (...) {
        co_return Result<IpInfo>::error(failureText(std::current_exception()));
    }
}

QCoro::Task<> DetectionState::checkIpNow()
{
    if (!canCheck())
        co_return;
    const bool running = coreRunning();
    // While stopped, a direct address already shown stays: it does not change by itself.
    if (!running && m_state.ipInfo && !m_state.isLoading)
        co_return;
    // On the first check the earlier value is nullopt, which equals neither true nor false, so
    // that check counts as a change of the proxy's state and starts without an address.
    const std::optional<bool> previous = std::exchange(m_lastCoreRunning, running);
    std::shared_ptr<CancelToken> cancel = renewCancelToken();
    // If request 4 is still waiting when request 5 starts, the answer to 4 finds 4 != 5 after its
    // wait and is dropped, even if the cancellation came too late to stop it.
    const int id = ++m_requestId;
    NetworkDetectionState loading{.isLoading = true, .ipInfo = {}, .errorMessage = {}};
    // The address stays under the spinner only when the proxy's state did not change.
    if (previous == running)
        loading.ipInfo = m_state.ipInfo;
    else
        m_savedIpInfo.reset();
    publish(std::move(loading));

    QPointer<DetectionState> self(this);
    const Result<IpInfo> result =
        co_await guarded(running ? m_seams.checkIp : m_seams.checkIpDomestic, cancel);
    if (!self || id != m_requestId)
        co_return;
    // Read before the flag is cleared: the retry itself then runs with the flag down and cannot
    // ask for another.
    const bool retry = m_isFirstCheck && (result.isError() || !result.data);
    m_isFirstCheck = false;
    handleResponse(result);
    if (retry)
        m_retry.start(Timings::current().checkIpRetry);
}

QCoro::Task<> DetectionState::domesticNow()
{
    setPrivacy(false);
    m_savedIpInfo.reset();
    std::shared_ptr<CancelToken> cancel = renewCancelToken();
    const int id = ++m_requestId;
    publish({.isLoading = true, .ipInfo = {}, .errorMessage = {}});
    QPointer<DetectionState> self(this);
    const Result<IpInfo> result = co_await guarded(m_seams.checkIpDomestic, cancel);
    if (self && id == m_requestId)
        handleResponse(result);
}

void DetectionState::handleResponse(const Result<IpInfo> &result)
{
    NetworkDetectionState next;
    if (result.isError() && result.message == kCancelledMessage) {
        // A cancelled request leaves neither address nor message.
    } else if (result.isError() || !result.data) {
        next.errorMessage = m_seams.failureText ? m_seams.failureText() : QString();
    } else {
        next.ipInfo = result.data;
    }
    m_savedIpInfo.reset();
    if (m_isIpPrivacy && next.ipInfo) {
        // The real record must be saved before the mask overwrites its address.
        m_savedIpInfo = next.ipInfo;
        next.ipInfo->ip = maskedIp;
    }
    publish(std::move(next));
}

void DetectionState::setPrivacy(bool on)
{
    if (m_isIpPrivacy == on)
        return;
    m_isIpPrivacy = on;
    emit privacyChanged();
}

void DetectionState::publish(NetworkDetectionState state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    emit stateChanged();
}
