#include "common/base/common_print.h"

#include "models/record/bounded_text.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {
// Longer than what is shown: a log line also names where the text came from.
constexpr qsizetype kLogLineLimit = 2 * kShownTextLimit;

struct SinkSlot {
    std::mutex mutex;
    CommonPrint::Sink sink;
};

SinkSlot &slot()
{
    static SinkSlot instance;
    return instance;
}

CommonPrint::Sink currentSink()
{
    std::lock_guard lock(slot().mutex);
    return slot().sink;
}

void deliver(const QString &line)
{
    // A sink that fails must not take the caller down, nor log through itself again.
    if (const auto sink = currentSink()) {
        try {
            sink(line);
        } catch (...) {
            std::fputs("[APP] [CommonPrint] the log sink failed\n", stderr);
        }
    }
}

void write(const QString &text)
{
    // A line may carry a server's or a script's text: the log keeps its start only.
    const QString line = CommonPrint::prefixed(boundedText(text, kLogLineLimit));
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);

    if (!currentSink())
        return;
    auto *app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread())
        deliver(line);
    else
        QMetaObject::invokeMethod(
            app, [line] { deliver(line); }, Qt::QueuedConnection);
}

// The message handler that was in place before ours: it keeps Qt's own categories.
QtMessageHandler previousHandler = nullptr;

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const char *category = context.category;
    if (category != nullptr && std::strncmp(category, "tavrix.", 7) == 0) {
        // Qt filtered the message by its category already; a fatal one still ends the
        // process after the handler returns.
        write(message);
        return;
    }
    if (previousHandler != nullptr)
        previousHandler(type, context, message);
}
} // namespace

Q_LOGGING_CATEGORY(lcApp, "tavrix.app")

void CommonPrint::log(const QLoggingCategory &category, const QString &text)
{
    if (category.isInfoEnabled())
        write(text);
}

void CommonPrint::log(const QString &text)
{
    log(lcApp(), text);
}

void CommonPrint::installMessageHandler()
{
    static std::once_flag once;
    std::call_once(once, [] { previousHandler = qInstallMessageHandler(handleMessage); });
}

void CommonPrint::setSink(Sink newSink)
{
    std::lock_guard lock(slot().mutex);
    slot().sink = std::move(newSink);
}
