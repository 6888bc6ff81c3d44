/*
 * Builds traffic samples from counts or from a JSON map and formats them for display. Both ways go
 * through the constructor, so a sample read from a map is stamped with the moment of reading.
 */
#include "models/traffic.h"

#include "models/record/codec.h"

#include <QDateTime>

Traffic::Traffic(std::int64_t up, std::int64_t down)
    : m_stamp(QDateTime::currentMSecsSinceEpoch())
    , m_up(up)
    , m_down(down)
{
}

Traffic Traffic::fromMap(const Json &map)
{
    const record::JsonValue object(map);
    if (!object.isObject())
        record::typeError("Map<String, dynamic>", object);
    const auto count = [&](std::string_view key) -> std::int64_t {
        const auto value = object.find(key);
        if (!value.present())
            return 0;
        // Both integer kinds are accepted because a count may be held signed or unsigned. Text and
        // other kinds are refused before the conversion.
        if (value.kind() != record::JsonValue::Kind::Int &&
            value.kind() != record::JsonValue::Kind::Unsigned)
            record::typeError("int?", value);
        return record::readValue<std::int64_t>(value);
    };
    return Traffic(count("up"), count("down"));
}

QString Traffic::toSpeedText() const
{
    return QStringLiteral("↑ ") + m_up.toString() + QStringLiteral("/s   ↓ ") + m_down.toString() +
           QStringLiteral("/s");
}

QString Traffic::toString() const
{
    return m_up.toString() + QStringLiteral("↑ ") + m_down.toString() + QStringLiteral("↓");
}
