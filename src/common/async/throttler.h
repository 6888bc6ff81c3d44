#pragma once

#include "common/async/tagged_timers.h"

// Lets a tag's job run at most once per window: the first call of a window arms the
// timer and its job runs when the window ends; calls during the window are dropped. Without
// a duration the tag's window of Timings::current() applies.
class Throttler : public TaggedTimers {
    Q_OBJECT
public:
    explicit Throttler(QObject *parent = nullptr);

    // True when the call was dropped, false when it armed a window. With a context, the
    // job is dropped when that object is destroyed before it runs.
    template <typename F>
    bool call(FunctionTag tag, F &&job, std::optional<std::chrono::milliseconds> duration = {},
              QObject *context = nullptr)
    {
        if (isPending(tag))
            return true;
        schedule(tag, std::forward<F>(job), duration, context);
        return false;
    }

    // The process-wide throttler, owned by the application object.
    static Throttler &instance();
};
