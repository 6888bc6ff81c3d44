#pragma once

#include "common/common_print.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <utility>

// Runs a task that nobody awaits. Its failure is logged under the given tag and never
// escapes into Qt's event loop. Every fire-and-forget coroutine goes through here.
inline void startDetached(QCoro::Task<> task, QString tag = QStringLiteral("[Task]"))
{
    [](QCoro::Task<> inner, QString label) -> QCoro::Task<> {
        try {
            co_await std::move(inner);
        } catch (const std::exception &error) {
            CommonPrint::log(label + QStringLiteral(" failed: ") + QString::fromUtf8(error.what()));
        } catch (...) {
            CommonPrint::log(label + QStringLiteral(" failed with an unknown error"));
        }
    }(std::move(task), std::move(tag));
}
