#pragma once

#include "common/async/guarded_call.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <utility>

// Runs a task that nobody awaits. Its failure is logged under the given tag and never
// escapes into Qt's event loop. Every fire-and-forget coroutine goes through here.
inline void startDetached(QCoro::Task<> task, QString tag = QStringLiteral("[Task]"))
{
    [](QCoro::Task<> inner, QString label) -> QCoro::Task<> {
        std::exception_ptr failure;
        try {
            co_await std::move(inner);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            logFailure(label, failure);
    }(std::move(task), std::move(tag));
}

// The same for a task with a result, which is dropped.
template <typename T>
void startDetached(QCoro::Task<T> task, QString tag = QStringLiteral("[Task]"))
{
    startDetached(
        [](QCoro::Task<T> inner) -> QCoro::Task<> { co_await std::move(inner); }(std::move(task)),
        std::move(tag));
}
