#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// Runs a task to its end in a nested event loop (tests only) and returns its value or
// rethrows its failure. QCoro::waitFor alone never returns when the task throws.
template <typename T> T waitForTask(QCoro::Task<T> task)
{
    std::exception_ptr failure;
    if constexpr (std::is_void_v<T>) {
        auto run = [](QCoro::Task<> inner, std::exception_ptr *error) -> QCoro::Task<> {
            try {
                co_await std::move(inner);
            } catch (...) {
                *error = std::current_exception();
            }
        };
        QCoro::waitFor(run(std::move(task), &failure));
        if (failure)
            std::rethrow_exception(failure);
    } else {
        auto run = [](QCoro::Task<T> inner,
                      std::exception_ptr *error) -> QCoro::Task<std::optional<T>> {
            try {
                co_return co_await std::move(inner);
            } catch (...) {
                *error = std::current_exception();
            }
            co_return std::nullopt;
        };
        auto result = QCoro::waitFor(run(std::move(task), &failure));
        if (failure)
            std::rethrow_exception(failure);
        return std::move(*result);
    }
}
