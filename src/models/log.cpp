#include "models/log.h"

#include "models/record_string.h"

#include <QDateTime>

Log Log::app(const QString &payload)
{
    return Log{LogLevel::info, payload, currentDateTime()};
}

QString Log::currentDateTime()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

Json toJson(const Log &log)
{
    return Json{{"LogLevel", writeValue(log.logLevel)},
                {"Payload", writeValue(log.payload)},
                {"dateTime", writeValue(log.dateTime)}};
}

template <> Log fromJson<Log>(const Json &json)
{
    requireObject(json);
    return Log{readField<LogLevel>(json, "LogLevel", LogLevel::error),
               readField<QString>(json, "Payload", {}), Log::currentDateTime()};
}

QString Log::toString() const
{
    return RecordString("Log")
        .field("logLevel", logLevel)
        .field("payload", payload)
        .field("dateTime", dateTime)
        .str();
}
