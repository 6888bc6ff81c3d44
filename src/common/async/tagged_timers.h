#pragma once

#include "common/async/detached_task.h"
#include "common/async/guarded_call.h"
#include "common/async/timings.h"
#include "enum/enums.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class QTimer;

// One one-shot timer and one pending job per FunctionTag, on the thread that owns this
// object. The base of Debouncer and Throttler, which differ only in how a call treats a
// pending job. A job runs through the catch-and-log path: a plain callable inside
// callGuarded, a callable returning a QCoro task through startDetached.
class TaggedTimers : public QObject {
    Q_OBJECT
public:
    using Job = std::function<void()>;

    bool isPending(FunctionTag tag) const;

    // Stops the tag's pending timer; its job does not run and the next call arms afresh.
    void cancel(FunctionTag tag);

protected:
    TaggedTimers(QString kind, QObject *parent);
    ~TaggedTimers() override;

    // (Re)arms the tag's timer for the job; without a duration the tag's window of
    // Timings::current() applies.
    template <typename F>
    void schedule(FunctionTag tag, F &&job, std::optional<std::chrono::milliseconds> duration,
                  QObject *context)
    {
        arm(tag, makeJob(tag, context, std::forward<F>(job)),
            duration.value_or(Timings::current().forTag(tag)));
    }

    // Wraps any callable into a Job. With a context, the job is skipped once the context
    // object is gone, so a folded call never reaches a destroyed object.
    template <typename F> Job makeJob(FunctionTag tag, QObject *context, F &&callable) const
    {
        const auto name = enumName(tag);
        QString label = m_kind + QLatin1Char(' ') +
                        QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        const bool hasContext = context != nullptr;
        // Shared, so the callable outlives the job while a task it started still runs.
        auto fn = std::make_shared<std::decay_t<F>>(std::forward<F>(callable));
        return [label = std::move(label), guard = QPointer<QObject>(context), hasContext, fn] {
            if (hasContext && guard.isNull())
                return;
            if constexpr (std::is_void_v<std::invoke_result_t<std::decay_t<F> &>>)
                callGuarded(label, *fn);
            else
                callGuarded(label, [&] { startDetached(callKeeping(fn), label); });
        };
    }

private:
    void arm(FunctionTag tag, Job job, std::chrono::milliseconds duration);

    template <typename Fn> static QCoro::Task<> callKeeping(std::shared_ptr<Fn> fn)
    {
        co_await (*fn)();
    }

    void fire(FunctionTag tag);

    struct Slot {
        QTimer *timer = nullptr;
        Job job;
    };
    QString m_kind;
    std::array<Slot, enumCount<FunctionTag>()> m_slots{};
};
