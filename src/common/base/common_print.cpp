#include "common/base/common_print.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <cstdio>
#include <mutex>

namespace {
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
} // namespace

void CommonPrint::log(const QString &text)
{
    const QString line = prefixed(text);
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

void CommonPrint::setSink(Sink newSink)
{
    std::lock_guard lock(slot().mutex);
    slot().sink = std::move(newSink);
}
