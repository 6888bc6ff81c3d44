#pragma once

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

// Runs a task to its end on the test's event loop and returns its value or rethrows its
// failure. (QCoro::waitFor never returns when the task fails before it is awaited.)
template <typename T> T runTask(QCoro::Task<T> task, int timeoutMs = 30000)
{
    std::optional<T> value;
    std::exception_ptr failure;
    bool done = false;
    [](QCoro::Task<T> inner, std::optional<T> &out, std::exception_ptr &error,
       bool &finished) -> QCoro::Task<> {
        try {
            out = co_await std::move(inner);
        } catch (...) {
            error = std::current_exception();
        }
        finished = true;
    }(std::move(task), value, failure, done);
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    if (!done)
        throw std::runtime_error("task did not finish in time");
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*value);
}

inline void runTask(QCoro::Task<> task, int timeoutMs = 30000)
{
    std::exception_ptr failure;
    bool done = false;
    [](QCoro::Task<> inner, std::exception_ptr &error, bool &finished) -> QCoro::Task<> {
        try {
            co_await std::move(inner);
        } catch (...) {
            error = std::current_exception();
        }
        finished = true;
    }(std::move(task), failure, done);
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    if (!done)
        throw std::runtime_error("task did not finish in time");
    if (failure)
        std::rethrow_exception(failure);
}
