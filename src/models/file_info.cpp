/*
 * Builds a file's display texts, leaving the size's unit to TrafficValue and the age's wording to
 * the caller.
 */
#include "models/file_info.h"

#include "models/record_string.h"
#include "models/traffic_value.h"

QString FileInfo::desc(const QString &age) const
{
    return TrafficValue(size).show() + QStringLiteral("  ·  ") + age;
}

QString FileInfo::toString() const
{
    return RecordString("FileInfo").field("size", size).field("lastModified", lastModified).str();
}
