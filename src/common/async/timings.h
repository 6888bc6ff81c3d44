#pragma once

#include "enum/enums.h"

#include <chrono>

// Every duration that shapes behaviour: the debounce and throttle windows of each
// FunctionTag, retry pauses, the time limits of core requests and the application's timers.
// The process reads Timings::current(); tests install shorter values with ScopedTimings
// (or Timings::scaled) so that nothing waits for seconds.
struct Timings {
    using ms = std::chrono::milliseconds;

    // Debouncer and Throttler windows when the caller names no duration.
    ms debounce{600};
    ms throttle{600};
    ms startButton{300};   // FunctionTag::updateStatus
    ms delayResults{5000}; // FunctionTag::updateDelay
    ms checkIpFirst{500};  // FunctionTag::checkIp, the first check of the dashboard
    ms checkIpLater{1500}; // FunctionTag::checkIp, every later check
    ms listRefresh{300};   // FunctionTag::logs and FunctionTag::requests
    ms checkIpRetry{3000}; // after a failed first public-IP check, the one retry
    ms renderPause{5000};  // FunctionTag::renderPause
    // A paused window draws a change at once, and at most one frame this often.
    ms renderPausedFrame{1000};

    // retry(): attempts and the pause between two of them.
    int retryAttempts = 5;
    ms retryPause{800};

    // Requests to the core: the time limit of most actions (the others are multiples of
    // it), and how long after its limit a request's pending entry is removed.
    ms requestTimeout{30000};
    ms requestCleanup{300};

    // Timers of the running application.
    ms updateLoop{1000};
    ms groupsRefresh{20000};
    ms profileAutoUpdate{1200000};
    ms wakelockRecovery{168000};
    // A first load of the groups that found none is tried again after this long.
    ms groupsRetry{2000};
    // The intranet address shows as loading at least this long when it is read again.
    ms localIpLoading{300};
    // The window's frames follow focus and minimising this long after the last such event.
    ms renderToggle{500};
    // Smart auto-stop checks the network this long after the last connectivity change.
    ms smartAutoStopCheck{1000};
    // The dashboard's refresh ticker: its period, and how long the dashboard must stay in
    // view before it starts.
    ms dashboardTick{1000};
    ms dashboardStart{1000};
    // The dashboard's polling cards first ask this long after they appear.
    ms statusFirstPoll{1000};
    // The start button ignores clicks this long after one it took.
    ms startButtonLock{1000};
    // Exit ends the process this long after it began even when a step hangs; it leaves the
    // system tools time to put the DNS list and the system proxy back.
    ms exitDeadline{5000};
    // How long a user script may run before it is stopped.
    ms userScript{10000};
    // How long the desktop's secret service may take to answer before it is set aside for
    // the run, and how long quitting waits for the keychain's pending work.
    ms keychainAnswer{3000};
    ms keychainQuit{1000};

    // Transient notices: the least time between two appearing, and how long each stays
    // after that.
    ms noticeGap{1000};
    ms noticeDuration{3000};

    bool operator==(const Timings &) const = default;

    // The window a tag is folded with by default (checkIp: the later checks).
    ms forTag(FunctionTag tag) const;

    // Every duration multiplied by factor (at least 1 ms each); attempts stay.
    Timings scaled(double factor) const;

    static const Timings &current();
    static void setCurrent(const Timings &timings);
};

// Installs timings for the life of a scope (tests), restoring the previous ones after.
class ScopedTimings {
public:
    explicit ScopedTimings(const Timings &timings)
        : m_previous(Timings::current())
    {
        Timings::setCurrent(timings);
    }
    ~ScopedTimings() { Timings::setCurrent(m_previous); }
    ScopedTimings(const ScopedTimings &) = delete;
    ScopedTimings &operator=(const ScopedTimings &) = delete;

private:
    Timings m_previous;
};
