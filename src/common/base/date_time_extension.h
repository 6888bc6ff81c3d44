#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <functional>

// Operations on times, all in local time.
namespace DateTimeExtension {
// yyyy-MM-dd.
QString show(const QDateTime &time);
// yyyy-MM-dd HH:mm:ss.
QString showFull(const QDateTime &time);
bool isBeforeNow(const QDateTime &time);

// The age of a time as text, in the largest whole unit: "<n> <unit><ago>" or the `just`
// text alone under a minute. The texts come from the message catalogue through `text`,
// looked up by the keys "years", "months", "days", "hours", "minutes", "just" and "ago".
using MessageLookup = std::function<QString(QStringView key)>;
QString lastUpdateTimeDesc(const QDateTime &time, const MessageLookup &text);
QString lastUpdateTimeDesc(const QDateTime &time, const QDateTime &now, const MessageLookup &text);
} // namespace DateTimeExtension
