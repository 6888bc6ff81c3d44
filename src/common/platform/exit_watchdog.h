#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Bounds the end of the process once its event loop has returned. What follows it (the
// interface torn down, and the wait for the worker threads that Qt makes on its way out) has
// `grace` to finish: a worker that does not return (a read from a stalled disk, the dashboard
// still unpacking on a busy machine) would otherwise hold the exit for as long as it runs.
// When the time is up the process ends with `exitCode` at once; destroying the watchdog
// before that disarms it. By then the exit has put the system back and saved what it keeps.
class ExitWatchdog {
public:
    ExitWatchdog(std::chrono::milliseconds grace, int exitCode);
    ~ExitWatchdog();
    ExitWatchdog(const ExitWatchdog &) = delete;
    ExitWatchdog &operator=(const ExitWatchdog &) = delete;
    ExitWatchdog(ExitWatchdog &&) = delete;
    ExitWatchdog &operator=(ExitWatchdog &&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_disarmed = false;
    std::thread m_thread;
};
