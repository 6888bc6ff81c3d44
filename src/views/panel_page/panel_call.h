#pragma once

#include "ostrel_panel/api/panel_api_error.h"

#include <QPointer>

#include <QCoro/QCoroTask>

#include <exception>

// Runs one panel call for a page. A failure is shown through the page's `notice` signal. Answers
// true only when the call went through and the page still exists, so the caller can go on with
// what follows a success. The call is taken by reference: it must outlive the returned task.
template <typename Page, typename Call> QCoro::Task<bool> runPanelCall(Page *page, const Call &call)
{
    QPointer<Page> self(page);
    std::exception_ptr failure;
    try {
        co_await call();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    if (failure) {
        emit page->notice(formatPanelApiError(failure));
        co_return false;
    }
    co_return true;
}
