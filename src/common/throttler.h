#pragma once

#include "common/tagged_timers.h"
#include "common/timings.h"

// Lets a tag's job run at most once per window: the first call of a window arms the
// timer and its job runs when the window ends; calls during the window are dropped. Without
// a duration the tag's window of Timings::current() applies.
class Throttler : public TaggedTimers {
    Q_OBJECT
public:
    explicit Throttler(QObject *parent = nullptr);

    // True when the call was dropped, false when it armed a window.
    template <typename F>
    bool call(FunctionTag tag, F &&job, std::optional<std::chrono::milliseconds> duration = {})
    {
        return call(tag, nullptr, std::forward<F>(job), duration);
    }

    template <typename F>
    bool call(FunctionTag tag, QObject *context, F &&job,
              std::optional<std::chrono::milliseconds> duration = {})
    {
        if (isPending(tag))
            return true;
        arm(tag, makeJob(tag, context, std::forward<F>(job)),
            duration.value_or(Timings::current().forTag(tag)));
        return false;
    }

    // The process-wide throttler, owned by the application object.
    static Throttler &instance();
};
