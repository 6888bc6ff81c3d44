/*
 * Holds the process's one current set of durations, picks a tag's window from a set and makes
 * scaled copies. Scaling leaves the current set alone until the copy is passed to setCurrent.
 * Readers get a reference to the shared object, not a snapshot.
 */
#include "common/async/timings.h"

#include <algorithm>
#include <cmath>

namespace {
Timings &currentTimings()
{
    static Timings timings;
    return timings;
}
} // namespace

Timings::ms Timings::forTag(FunctionTag tag) const
{
    // Without a default label, a compiler that warns about unhandled enumerators can point out a
    // tag that was added without a choice here.
    switch (tag) {
    case FunctionTag::updateStatus:
        return startButton;
    case FunctionTag::updateDelay:
        return delayResults;
    case FunctionTag::checkIp:
        return checkIpLater;
    case FunctionTag::logs:
    case FunctionTag::requests:
        return listRefresh;
    case FunctionTag::renderPause:
        return renderPause;
    case FunctionTag::updateClashConfig:
    case FunctionTag::updateGroups:
    case FunctionTag::addCheckIpNum:
    case FunctionTag::applyProfile:
    case FunctionTag::savePreferences:
    case FunctionTag::changeProxy:
    case FunctionTag::handleWill:
    case FunctionTag::autoLaunch:
        break;
    }
    return debounce;
}

Timings Timings::scaled(double factor) const
{
    const auto scale = [factor](ms value) {
        const auto count =
            static_cast<ms::rep>(std::llround(static_cast<double>(value.count()) * factor));
        // The floor keeps a small factor from producing a zero wait: 300 ms at 0.001 is 0.3,
        // rounds to 0 and becomes 1 ms.
        return ms(std::max<ms::rep>(1, count));
    };
    Timings out = *this;
    // The list is kept by hand: a duration added to Timings must be added here too, or scaled
    // copies keep it at full length.
    for (ms *field : {&out.debounce,           &out.throttle,          &out.startButton,
                      &out.delayResults,       &out.checkIpFirst,      &out.checkIpLater,
                      &out.listRefresh,        &out.renderPause,       &out.retryPause,
                      &out.requestTimeout,     &out.requestCleanup,    &out.updateLoop,
                      &out.groupsRefresh,      &out.profileAutoUpdate, &out.wakelockRecovery,
                      &out.groupsRetry,        &out.localIpLoading,    &out.renderToggle,
                      &out.smartAutoStopCheck, &out.exitDeadline,      &out.userScript,
                      &out.noticeGap,          &out.noticeDuration,    &out.checkIpRetry,
                      &out.dashboardTick,      &out.dashboardStart,    &out.startButtonLock,
                      &out.statusFirstPoll,    &out.renderPausedFrame, &out.keychainAnswer,
                      &out.keychainQuit})
        *field = scale(*field);
    return out;
}

const Timings &Timings::current()
{
    return currentTimings();
}

void Timings::setCurrent(const Timings &timings)
{
    // Assigns into the same object, so references from current() show the new values; whoever
    // wants the old ones back copies them first, as ScopedTimings does.
    currentTimings() = timings;
}
