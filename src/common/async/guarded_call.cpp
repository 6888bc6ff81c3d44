/*
 * Turns a stored exception into text or a log line by rethrowing it and catching it by type.
 */
#include "common/async/guarded_call.h"

#include "common/async/async_log.h"
#include "common/base/common_print.h"

QString failureText(std::exception_ptr error)
{
    try {
        // The pointer must not be null: rethrowing a null one is undefined.
        std::rethrow_exception(std::move(error));
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void logFailure(const QString &label, std::exception_ptr error)
{
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception &failure) {
        CommonPrint::log(lcAsync(),
                         label + QStringLiteral(" failed: ") + QString::fromUtf8(failure.what()));
    } catch (...) {
        // Something not derived from std::exception was thrown, so there is no what() to read.
        CommonPrint::log(lcAsync(), label + QStringLiteral(" failed with an unknown error"));
    }
}
