/*
 * Carries memory readings from the poll to the card. A good reading is stored in the context and
 * then shown; a newly set context hands its stored reading to the same show method, which signals
 * only a real change.
 */
#include "views/dashboard/memory_info_model.h"

#include <QPointer>

MemoryInfoModel::MemoryInfoModel(QObject *parent)
    : StatusPoller(Tick::twoSeconds, parent)
{
    connect(this, &StatusPoller::contextChanged, this, [this] {
        // When the context is cleared, the last reading stays on show.
        if (context())
            show(context()->lastMemoryReading());
    });
}

void MemoryInfoModel::show(TrafficValue reading)
{
    if (m_reading == reading)
        return;
    m_reading = reading;
    emit readingChanged();
}

bool MemoryInfoModel::apply(qint64 bytes)
{
    if (bytes < 1)
        return false;
    const TrafficValue reading(bytes);
    if (context())
        context()->setLastMemoryReading(reading);
    show(reading);
    return true;
}

bool MemoryInfoModel::pollsAtOnce() const
{
    // Zero can stand for "no reading yet" because apply never stores anything below one byte.
    return !context() || context()->lastMemoryReading().value() == 0;
}

QCoro::Task<> MemoryInfoModel::request(StatusSource &source)
{
    QPointer<MemoryInfoModel> self(this);
    const qint64 bytes = co_await source.getMemory();
    if (self)
        apply(bytes);
}
