#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include <memory>
#include <utility>

namespace pelmo {

// Runs the core's long jobs (reading a profile, setting a configuration up, updating
// providers) one after another on a thread of their own, so that the core keeps answering
// meanwhile, and hands each result back on the thread that owns the runner, in the order the
// jobs were started. Waits for the job at hand when destroyed.
class JobRunner : public QObject {
public:
    explicit JobRunner(QObject *parent = nullptr);
    ~JobRunner() override;

    // Runs `work()` on the job thread, then `done(result)` here.
    template <typename Work, typename Done> void run(Work work, Done done)
    {
        m_pool.start([this, work = std::move(work), done = std::move(done)]() mutable {
            auto result = std::make_shared<decltype(work())>(work());
            QMetaObject::invokeMethod(
                this, [done = std::move(done), result]() mutable { done(std::move(*result)); },
                Qt::QueuedConnection);
        });
    }

private:
    QThreadPool m_pool;
};

} // namespace pelmo
