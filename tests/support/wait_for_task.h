#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <utility>

// QCoro::waitFor for tests, with failures: QCoro's own helper never returns when the
// task throws, so the task runs inside a wrapper that catches and the exception is
// thrown again here.
namespace test_support {

template <typename T>
QCoro::Task<> captureResult(QCoro::Task<T> task, std::optional<T> *value, std::exception_ptr *error)
{
    try {
        value->emplace(co_await std::move(task));
    } catch (...) {
        *error = std::current_exception();
    }
}

inline QCoro::Task<> captureResult(QCoro::Task<> task, std::exception_ptr *error)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
}

template <typename T> T waitForTask(QCoro::Task<T> task)
{
    std::optional<T> value;
    std::exception_ptr error;
    QCoro::waitFor(captureResult(std::move(task), &value, &error));
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

inline void waitForTask(QCoro::Task<> task)
{
    std::exception_ptr error;
    QCoro::waitFor(captureResult(std::move(task), &error));
    if (error)
        std::rethrow_exception(error);
}

} // namespace test_support
