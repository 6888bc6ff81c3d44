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

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <functional>
#include <sched.h>
#include <string>
#include <unistd.h>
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

// How slow the machine is at this moment, apart from the application's code: the time a fixed
// arithmetic loop takes on the calling thread, in milliseconds (about 2 ms on a quiet core).
// A stall that comes with a slow loop came from a slow machine, not from slower code.
inline double calibrationMs()
{
    QElapsedTimer clock;
    clock.start();
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 2'000'000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
    }
    volatile std::uint64_t sink = x;
    (void)sink;
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Linux's CPU pressure (/proc/pressure/cpu, "some"): the share of the last ten seconds in
// which some task waited for a core, in percent, and the total of that waiting since boot, in
// milliseconds. Both -1 where the kernel does not tell.
struct CpuPressure {
    double avg10 = -1;
    double totalMs = -1;
};
inline CpuPressure cpuPressure()
{
    CpuPressure out;
    QFile file(QStringLiteral("/proc/pressure/cpu"));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    const QByteArray some = file.readLine();
    if (!some.startsWith("some "))
        return out;
    for (const QByteArray &field : some.simplified().split(' ')) {
        if (field.startsWith("avg10="))
            out.avg10 = field.mid(6).toDouble();
        else if (field.startsWith("total="))
            out.totalMs = field.mid(6).toDouble() / 1e3;
    }
    return out;
}

// Time the hypervisor gave the cores this process may run on to others ("steal" in
// /proc/stat), in milliseconds since boot; 0 on a machine that is not virtual.
inline double stolenMs()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const bool known = sched_getaffinity(0, sizeof(allowed), &allowed) == 0;
    QFile file(QStringLiteral("/proc/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    double ticks = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.startsWith("cpu") || line.size() < 4 || line.at(3) == ' ')
            continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        const int cpu = fields.first().mid(3).toInt();
        if (fields.size() > 8 && (!known || CPU_ISSET(cpu, &allowed)))
            ticks += fields.at(8).toDouble();
    }
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Page faults that had to read from disk (major) and times the thread gave up its core to wait
// (voluntary switches), of the calling thread and of the whole process, since it started.
struct Waits {
    long threadMajor = 0;
    long processMajor = 0;
    long threadVoluntary = 0;
};
inline Waits waits()
{
    Waits out;
    rusage usage{};
    if (getrusage(RUSAGE_THREAD, &usage) == 0) {
        out.threadMajor = usage.ru_majflt;
        out.threadVoluntary = usage.ru_nvcsw;
    }
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        out.processMajor = usage.ru_majflt;
    return out;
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
// of the run can be read over exactly that stretch, and what the thread waited on in it: how
// many of its page faults read from disk (a page of the program or of a font the system had
// dropped from memory) and how often it gave up its core.
class StallProbe {
public:
    struct Step {
        std::string name;
        double longest = 0;
        double busy = 0;
        double endedAt = 0;
        long threadMajor = 0;
        long processMajor = 0;
        long threadVoluntary = 0;
    };

    StallProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double stall = static_cast<double>(m_tick.nsecsElapsed()) / 1e6 - 5.0;
            m_longest = std::max(m_longest, stall);
            const double cpu = threadCpuMs();
            const Waits now = waits();
            m_longestBusy = std::max(m_longestBusy, cpu - m_lastCpu);
            if (!m_steps.empty()) {
                Step &step = m_steps.back();
                if (stall > step.longest) {
                    step.longest = stall;
                    step.endedAt = monotonicSeconds();
                    step.threadMajor = now.threadMajor - m_lastWaits.threadMajor;
                    step.processMajor = now.processMajor - m_lastWaits.processMajor;
                    step.threadVoluntary = now.threadVoluntary - m_lastWaits.threadVoluntary;
                }
                step.busy = std::max(step.busy, cpu - m_lastCpu);
            }
            m_lastCpu = cpu;
            m_lastWaits = now;
            const double queued = threadQueuedMs();
            m_longestOwn = std::max(m_longestOwn, stall - (queued - m_lastQueued));
            m_lastQueued = queued;
            m_tick.restart();
        });
        m_lastCpu = threadCpuMs();
        m_lastWaits = waits();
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
    Waits m_lastWaits;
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
