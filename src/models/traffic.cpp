#include "models/traffic.h"

#include <QDateTime>

Traffic::Traffic(std::int64_t up, std::int64_t down)
    : m_stamp(QDateTime::currentMSecsSinceEpoch())
    , m_up(up)
    , m_down(down)
{
}

Traffic Traffic::fromMap(const Json &map)
{
    requireObject(map);
    const auto count = [&](const char *key) -> std::int64_t {
        const auto it = map.find(key);
        if (it == map.end() || it->is_null())
            return 0;
        if (!it->is_number_integer())
            json_fields::typeError("int?", *it);
        return it->get<std::int64_t>();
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
