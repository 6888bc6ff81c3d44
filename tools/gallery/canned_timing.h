#pragma once

#include <QDateTime>
#include <QTimer>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include <chrono>

// The times the gallery's canned panel services give.
namespace canned_timing {

// The wait of a canned panel call, long enough to see the busy state.
inline QCoro::Task<> pause()
{
    QTimer wait;
    wait.setSingleShot(true);
    wait.start(std::chrono::milliseconds(400));
    co_await wait;
}

// Seconds since the epoch of a time of day `daysAgo` days before today.
inline qint64 at(int daysAgo, int hour, int minute)
{
    const QDate day = QDate::currentDate().addDays(-daysAgo);
    return QDateTime(day, QTime(hour, minute)).toSecsSinceEpoch();
}

} // namespace canned_timing
