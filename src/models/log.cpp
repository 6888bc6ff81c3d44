#include "models/log.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

#include <QDateTime>

Log Log::app(const QString &payload)
{
    return Log{LogLevel::info, payload, currentDateTime()};
}

QString Log::currentDateTime()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {
// A line read from elsewhere is stamped with the time of reading; its own "dateTime" is
// ignored, but written.
struct ReadingTime : record::Plain {
    static constexpr bool onAbsent = true;
    static void read(record::JsonValue, QString &out, const record::Field &, const record::Table &)
    {
        out = Log::currentDateTime();
    }
    static void absent(QString &out, const record::Field &) { out = Log::currentDateTime(); }
};
} // namespace

constexpr record::Field kLogFields[] = {
    TAVRIX_FIELD(Log, logLevel, "LogLevel"),
    TAVRIX_FIELD(Log, payload, "Payload"),
    TAVRIX_FIELD(Log, dateTime, "dateTime", ReadingTime),
};
constexpr record::Table kLogTable{"Log", kLogFields};

TAVRIX_RECORD_DEFINE(Log, kLogTable)
