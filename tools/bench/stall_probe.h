#pragma once

// What the benches measure: the interface thread's CPU time, how long its event loop was kept
// from running, and the process's resident memory; and how they let the event loop run between
// their steps.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The monotonic clock (the one `perf record -k CLOCK_MONOTONIC` stamps samples with), in
// seconds.
inline double monotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// CPU time of the calling thread, in milliseconds.
inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// How long the calling thread has waited, ready to run, for a core (Linux's schedstat; 0
// where the kernel does not tell), in milliseconds.
inline double threadQueuedMs()
{
    QFile stat(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stat.readAll().simplified().split(' ');
    return fields.size() >= 2 ? fields.at(1).toDouble() / 1e6 : 0;
}

// Resident memory of this process (VmRSS), in MB; -1 where the kernel does not tell.
inline double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// The longest the event loop was kept from a 5 ms timer (beyond its 5 ms), and the most CPU
// time the interface thread spent between two ticks (the rest of a stall is time the thread
// waited: for the render thread or the display server, or for a core on a loaded machine).
// longestOwn() is the longest stall less the time the thread waited for a core, which other
// programs on a busy machine decide: what the application itself kept the loop from.
// A run may be cut into named steps (beginStep()); each step keeps its own longest stall, its
// busiest stretch and when its longest stall ended on the monotonic clock, so that a profile
// of the run can be read over exactly that stretch.
class StallProbe {
public:
    struct Step {
        std::string name;
        double longest = 0;
        double busy = 0;
        double endedAt = 0;
    };

    StallProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double stall = static_cast<double>(m_tick.nsecsElapsed()) / 1e6 - 5.0;
            m_longest = std::max(m_longest, stall);
            const double cpu = threadCpuMs();
            m_longestBusy = std::max(m_longestBusy, cpu - m_lastCpu);
            if (!m_steps.empty()) {
                Step &step = m_steps.back();
                if (stall > step.longest) {
                    step.longest = stall;
                    step.endedAt = monotonicSeconds();
                }
                step.busy = std::max(step.busy, cpu - m_lastCpu);
            }
            m_lastCpu = cpu;
            const double queued = threadQueuedMs();
            m_longestOwn = std::max(m_longestOwn, stall - (queued - m_lastQueued));
            m_lastQueued = queued;
            m_tick.restart();
        });
        m_lastCpu = threadCpuMs();
        m_lastQueued = threadQueuedMs();
        m_tick.start();
        m_timer.start(5);
    }
    double longest() const { return std::max(0.0, m_longest); }
    double longestBusy() const { return m_longestBusy; }
    double longestOwn() const { return std::max(0.0, m_longestOwn); }

    // What follows belongs to the step `name` (until the next one begins).
    void beginStep(std::string name) { m_steps.push_back(Step{std::move(name)}); }
    const std::vector<Step> &steps() const { return m_steps; }

private:
    QTimer m_timer;
    QElapsedTimer m_tick;
    double m_longest = 0;
    double m_longestBusy = 0;
    double m_longestOwn = 0;
    double m_lastCpu = 0;
    double m_lastQueued = 0;
    std::vector<Step> m_steps;
};

// Lets the event loop run for `ms` milliseconds. A bench runs as one callback of the event loop,
// so what was deleted later from it would wait for the run's end; it goes first, as it would
// on the way back to the loop in the application.
inline void spin(int ms)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Spins until `done` holds, checking every 10 ms; false when `timeoutMs` passed first.
inline bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        spin(10);
    }
    return true;
}

} // namespace bench
