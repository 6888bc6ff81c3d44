#pragma once

#include "common/async/tagged_timers.h"

// Folds a burst of calls with one tag into one run of the last call's job, `duration`
// after that last call (trailing edge only). Arguments travel in the job's captures, so the
// last call's arguments are the ones used. Without a duration the tag's window of
// Timings::current() applies (600 ms for most tags).
class Debouncer : public TaggedTimers {
    Q_OBJECT
public:
    explicit Debouncer(QObject *parent = nullptr);

    // With a context, the job is dropped when that object is destroyed before it runs.
    template <typename F>
    void call(FunctionTag tag, F &&job, std::optional<std::chrono::milliseconds> duration = {},
              QObject *context = nullptr)
    {
        schedule(tag, std::forward<F>(job), duration, context);
    }

    // The process-wide debouncer, owned by the application object.
    static Debouncer &instance();
};
