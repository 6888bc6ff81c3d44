#pragma once

#include <QString>

#include <exception>
#include <utility>

// The text of a failure: what() of a standard exception, "unknown error" for anything else.
QString failureText(std::exception_ptr error);

// Logs a failure that reached the edge of the event loop: "<label> failed: <what>".
void logFailure(const QString &label, std::exception_ptr error);

// Runs a callback from a timer or signal. Whatever it throws is logged under the label and
// goes no further: an exception must never unwind into Qt's event loop.
template <typename F> void callGuarded(const QString &label, F &&callback) noexcept
{
    try {
        std::forward<F>(callback)();
    } catch (...) {
        logFailure(label, std::current_exception());
    }
}
