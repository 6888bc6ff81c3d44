#include "manager/recording_operations.h"

#include "enum/enums.h"

namespace {
// The size is passed along because a string_view need not end in a null character.
template <typename E> QString nameOf(E value)
{
    const std::string_view name = enumName(value);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}
} // namespace

void RecordingOperations::record(const QString &line)
{
    // Appended before the signal, so a directly connected slot already finds the line in calls.
    calls.append(line);
    emit called(line);
}

QCoro::Task<> RecordingOperations::updateStatus(bool start)
{
    // Recorded ahead of the hook, so the line is there even while the hook waits or after it
    // throws.
    record(QStringLiteral("updateStatus ") +
           (start ? QStringLiteral("true") : QStringLiteral("false")));
    // An empty std::function throws when called, hence the test; without a hook the task simply
    // completes.
    if (onUpdateStatus)
        co_await onUpdateStatus(start);
}

QCoro::Task<> RecordingOperations::handleBackOrExit()
{
    record(QStringLiteral("handleBackOrExit"));
    // Makes the function a coroutine although it has nothing to await; its task finishes right
    // after recording.
    co_return;
}

QCoro::Task<> RecordingOperations::handleExit()
{
    record(QStringLiteral("handleExit"));
    co_return;
}

void RecordingOperations::updateViewSize(ViewSize size)
{
    // A width of 800 and a height of 600 give "updateViewSize 800x600".
    record(QStringLiteral("updateViewSize %1x%2").arg(size.width).arg(size.height));
}

void RecordingOperations::toPage(PageLabel page)
{
    record(QStringLiteral("toPage ") + nameOf(page));
}

void RecordingOperations::changeMode(Mode mode)
{
    record(QStringLiteral("changeMode ") + nameOf(mode));
}

void RecordingOperations::selectProxy(const QString &group, const QString &proxy)
{
    record(QStringLiteral("selectProxy ") + group + QLatin1Char(' ') + proxy);
}

QCoro::Task<> RecordingOperations::toggleWakelock()
{
    record(QStringLiteral("toggleWakelock"));
    co_return;
}

QCoro::Task<> RecordingOperations::updateTray()
{
    record(QStringLiteral("updateTray"));
    co_return;
}

QCoro::Task<> RecordingOperations::updateLocalIp()
{
    record(QStringLiteral("updateLocalIp"));
    co_return;
}
