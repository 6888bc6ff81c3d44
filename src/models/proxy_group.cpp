#include "models/proxy_group.h"

#include "enum/enum_extensions.h"
#include "models/int_text.h"
#include "models/record_string.h"

#include <cmath>
#include <limits>

namespace {
GroupType groupTypeFromJson(const Json &json)
{
    const auto &names = GroupTypeProfileNames::texts;
    const auto it = json.find("type");
    if (it == json.end() || it->is_null())
        throw EnumArgumentError("A value must be provided. Supported values: " +
                                enum_detail::join(names));
    const std::string text = json_fields::Codec<QString>::read(*it).toStdString();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text)
            return static_cast<GroupType>(i);
    }
    throw EnumArgumentError("`" + text +
                            "` is not one of the supported values: " + enum_detail::join(names));
}

std::optional<QString> formatJson(const std::optional<Json> &value)
{
    if (!value)
        return std::nullopt;
    return QString::fromStdString(value->is_string() ? value->get<std::string>() : value->dump());
}
} // namespace

namespace lenient {
std::optional<QStringList> stringList(const Json &value)
{
    if (!value.is_array())
        return std::nullopt;
    QStringList out;
    for (const auto &item : value) {
        if (item.is_string())
            out << QString::fromStdString(item.get<std::string>());
    }
    return out;
}

std::optional<std::int64_t> integer(const Json &value)
{
    if (value.is_number_float()) {
        const double d = std::trunc(value.get<double>());
        if (!std::isfinite(d) || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18)
            return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_string())
        return parseIntText(QString::fromStdString(value.get<std::string>()));
    return std::nullopt;
}

std::optional<bool> boolean(const Json &value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (!value.is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(value.get<std::string>()).toLower();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}
} // namespace lenient

QString ProxyGroup::toString() const
{
    return RecordString("ProxyGroup")
        .field("name", name)
        .field("type", type)
        .field("proxies", proxies)
        .field("use", use)
        .field("interval", interval)
        .field("lazy", lazy)
        .field("url", url)
        .field("timeout", timeout)
        .field("maxFailedTimes", maxFailedTimes)
        .field("filter", filter)
        .field("excludeFilter", excludeFilter)
        .field("excludeType", excludeType)
        .field("expectedStatus", formatJson(expectedStatus))
        .field("hidden", hidden)
        .field("icon", icon)
        .str();
}

Json toJson(const ProxyGroup &group)
{
    return JsonObjectWriter(15)
        .field("name", writeValue(group.name))
        .field("type", std::string(groupTypeProfileName(group.type)))
        .field("proxies", writeValue(group.proxies))
        .field("use", writeValue(group.use))
        .field("interval", writeValue(group.interval))
        .field("lazy", writeValue(group.lazy))
        .field("url", writeValue(group.url))
        .field("timeout", writeValue(group.timeout))
        .field("max-failed-times", writeValue(group.maxFailedTimes))
        .field("filter", writeValue(group.filter))
        .field("expected-filter", writeValue(group.excludeFilter))
        .field("exclude-type", writeValue(group.excludeType))
        .field("expected-status", group.expectedStatus ? *group.expectedStatus : Json())
        .field("hidden", writeValue(group.hidden))
        .field("icon", writeValue(group.icon))
        .take();
}

template <> ProxyGroup fromJson<ProxyGroup>(const Json &json)
{
    requireObject(json);
    const auto readLenient = [&](const char *key, auto parse) {
        const auto it = json.find(key);
        return it == json.end() ? decltype(parse(Json())){} : parse(*it);
    };
    ProxyGroup g;
    g.name = readRequired<QString>(json, "name");
    g.type = groupTypeFromJson(json);
    g.proxies = readLenient("proxies", lenient::stringList);
    g.use = readLenient("use", lenient::stringList);
    g.interval = readLenient("interval", lenient::integer);
    g.lazy = readLenient("lazy", lenient::boolean);
    g.url = readOptional<QString>(json, "url");
    g.timeout = readLenient("timeout", lenient::integer);
    g.maxFailedTimes = readLenient("max-failed-times", lenient::integer);
    g.filter = readOptional<QString>(json, "filter");
    g.excludeFilter = readOptional<QString>(json, "expected-filter");
    g.excludeType = readOptional<QString>(json, "exclude-type");
    if (const auto it = json.find("expected-status"); it != json.end() && !it->is_null())
        g.expectedStatus = *it;
    g.hidden = readLenient("hidden", lenient::boolean);
    g.icon = readOptional<QString>(json, "icon");
    return g;
}
