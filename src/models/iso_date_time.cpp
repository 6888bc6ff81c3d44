/*
 * Converts between stored ISO-8601 text and QDateTime. A time without a zone stays local in both
 * directions, and one with a zone becomes UTC, so either kind reads back as it was written, to the
 * millisecond.
 */
#include "models/iso_date_time.h"

#include <QRegularExpression>

std::optional<QDateTime> parseIsoDateTime(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // A group that did not take part captures an empty string, which converts to 0, so a bare date
    // means midnight.
    const auto number = [&](int group) { return m.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    // Pads on the right because the digits are a fraction: "5" becomes 500 ms, and "123456" is cut
    // to 123.
    const QString fraction = m.captured(7).left(3).leftJustified(3, QLatin1Char('0'));
    const QTime time(number(4), number(5), number(6), fraction.toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    if (m.captured(8).isEmpty())
        return QDateTime(date, time, Qt::LocalTime);
    QDateTime utc(date, time, Qt::UTC);
    if (!m.captured(9).isEmpty()) {
        // A positive offset is ahead of UTC and is subtracted: 10:00+02:30 gives 9000 seconds and
        // so 07:30 UTC.
        const int offset = (number(10) * 60 + number(11)) * 60;
        utc = utc.addSecs(m.captured(9) == QLatin1String("-") ? offset : -offset);
    }
    return utc;
}

QString formatIsoDateTime(const QDateTime &time)
{
    if (time.timeSpec() == Qt::LocalTime)
        return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}
