#pragma once

#include "enum/enums.h"
#include "models/record/record_header.h"

#include <QString>

// One log line of the core or of the application. `dateTime` is the local time at which
// the line was made or read, as "yyyy-MM-dd HH:mm:ss".
struct Log {
    LogLevel logLevel = LogLevel::error;
    QString payload;
    QString dateTime;

    // A line of the application's own, at level info, stamped now.
    static Log app(const QString &payload);
    static QString currentDateTime();

    bool operator==(const Log &) const = default;
    QString toString() const;
};

// The line's own "dateTime" is ignored: a read line is stamped with the time of reading.
TAVRIX_RECORD_JSON(Log);
