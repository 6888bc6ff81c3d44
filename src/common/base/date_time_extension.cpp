/*
 * Formats instants in local time and words their age. The age is worked out in whole days, hours
 * and minutes, and the largest unit that reaches one gives the text.
 */
#include "common/base/date_time_extension.h"

QString DateTimeExtension::show(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
}

QString DateTimeExtension::showFull(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool DateTimeExtension::isBeforeNow(const QDateTime &time)
{
    return time < QDateTime::currentDateTime();
}

QString DateTimeExtension::lastUpdateTimeDesc(const QDateTime &time, const MessageLookup &text)
{
    return lastUpdateTimeDesc(time, QDateTime::currentDateTime(), text);
}

QString DateTimeExtension::lastUpdateTimeDesc(const QDateTime &time, const QDateTime &now,
                                              const MessageLookup &text)
{
    // Whole units, truncated towards zero like the difference of the two instants.
    const qint64 seconds = time.secsTo(now);
    // A month counts as 30 days and a year as 365, so 364 days gives 364 / 30 = 12 months and 365
    // days gives 1 year.
    const qint64 days = seconds / 86400;
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60;

    const auto form = [&](qint64 count, QStringView unit) {
        return QString::number(count) + QLatin1Char(' ') + text(unit) + text(u"ago");
    };
    if (days >= 365)
        return form(days / 365, u"years");
    if (days >= 30)
        return form(days / 30, u"months");
    if (days >= 1)
        return form(days, u"days");
    if (hours >= 1)
        return form(hours, u"hours");
    if (minutes >= 1)
        return form(minutes, u"minutes");
    // A time later than now gives negative or zero counts, which fail each test above and end here
    // too.
    return text(u"just");
}
