#pragma once

#include <QEventLoop>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>

// Runs a task to its end in a nested event loop and gives its value or rethrows its failure.
// A task that has not finished within `limit` fails the call.
template <typename T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    QEventLoop loop;
    std::optional<T> result;
    std::exception_ptr failure;
    bool done = false;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            T value = co_await std::move(task);
            result.emplace(std::move(value));
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done) {
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (failure)
        std::rethrow_exception(failure);
    if (!result)
        throw std::runtime_error("the task did not finish in time");
    return std::move(*result);
}

inline void runTask(QCoro::Task<> task, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    runTask(
        [](QCoro::Task<> inner) -> QCoro::Task<bool> {
            co_await std::move(inner);
            co_return true;
        }(std::move(task)),
        limit);
}
