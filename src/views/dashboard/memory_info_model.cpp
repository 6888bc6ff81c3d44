#include "views/dashboard/memory_info_model.h"

#include <QPointer>

namespace {
TrafficValue &lastValue()
{
    static TrafficValue value;
    return value;
}
} // namespace

MemoryInfoModel::MemoryInfoModel(QObject *parent)
    : StatusPoller(Tick::twoSeconds, parent)
    , m_reading(lastValue())
{
}

TrafficValue MemoryInfoModel::lastReading()
{
    return lastValue();
}

void MemoryInfoModel::resetLastReading()
{
    lastValue() = TrafficValue();
}

bool MemoryInfoModel::apply(qint64 bytes)
{
    if (bytes < 1)
        return false;
    lastValue() = TrafficValue(bytes);
    if (m_reading != lastValue()) {
        m_reading = lastValue();
        emit readingChanged();
    }
    return true;
}

bool MemoryInfoModel::pollsAtOnce() const
{
    return lastValue().value() == 0;
}

QCoro::Task<> MemoryInfoModel::request(StatusSource &source)
{
    QPointer<MemoryInfoModel> self(this);
    const qint64 bytes = co_await source.getMemory();
    if (self)
        apply(bytes);
}
