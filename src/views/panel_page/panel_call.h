#pragma once

#include "ostrel_panel/api/panel_api_error.h"

#include <QPointer>

#include <QCoro/QCoroTask>

#include <exception>

// What one panel call left: its failure, or none.
struct PanelCallOutcome {
    std::exception_ptr failure;
};

// Awaits one panel call; answers its failure, or none.
template <typename Call> QCoro::Task<PanelCallOutcome> awaitPanelCall(const Call &call)
{
    PanelCallOutcome outcome;
    try {
        co_await call();
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

// Runs one panel call for a page. A failure is shown through the page's `notice` signal. Answers
// true only when the call went through and the page still exists, so the caller can go on with
// what follows a success. The call is taken by reference: it must outlive the returned task.
template <typename Page, typename Call> QCoro::Task<bool> runPanelCall(Page *page, const Call &call)
{
    QPointer<Page> self(page);
    const PanelCallOutcome outcome = co_await awaitPanelCall(call);
    if (!self)
        co_return false;
    if (outcome.failure) {
        emit page->notice(formatPanelApiError(outcome.failure));
        co_return false;
    }
    co_return true;
}
