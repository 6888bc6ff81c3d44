#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Date-times as records store them: ISO-8601, a local time without zone suffix, UTC with
// "Z". Reading accepts the extended and the basic forms, a space for "T", any number of
// fraction digits (kept to milliseconds) and an offset, which gives the instant in UTC.
std::optional<QDateTime> parseIsoDateTime(const QString &text);
QString formatIsoDateTime(const QDateTime &time);
