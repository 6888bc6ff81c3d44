#pragma once

#include <QCoreApplication>

#include <QCoro/QCoroTask>

#include <optional>
#include <utility>

// Runs a task to its end on the benchmark's own event loop and gives its value.
template <typename T> T finish(QCoro::Task<T> task)
{
    std::optional<T> value;
    [](QCoro::Task<T> inner, std::optional<T> &out) -> QCoro::Task<> {
        out = co_await inner;
    }(std::move(task), value);
    while (!value)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return std::move(*value);
}

inline void finish(QCoro::Task<> task)
{
    finish([](QCoro::Task<> inner) -> QCoro::Task<bool> {
        co_await inner;
        co_return true;
    }(std::move(task)));
}
