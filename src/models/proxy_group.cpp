/*
 * Reads and writes a proxy group through one field table, whose rules decide how strict each key
 * is. Name and type must be present, and a bad type fails the whole group. The lenient rules pass
 * their value to the functions of namespace lenient, which turn unusable input into no value. Keys
 * without a rule go through the plain codec, so a wrong kind there still throws.
 */
#include "models/proxy_group.h"

#include "enum/enum_extensions.h"
#include "models/int_text.h"
#include "models/record/define.h"
#include "models/record_codecs.h"

#include <cmath>
#include <limits>

namespace {
// Call it only once the value is known to be a string, as the callers here check. The length is
// passed along, so the text needs no terminator.
QString proxyGroupText(record::JsonValue value)
{
    const auto text = value.string();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

using record::Field;
using record::JsonValue;
using record::Table;

// "type" in the core's names ("select", "url-test", ...); required.
struct ProfileGroupType : record::Plain {
    static constexpr bool onAbsent = true;
    static void read(JsonValue v, GroupType &out, const Field &, const Table &)
    {
        // A value that is no string fails here with JsonTypeError, before any name is compared.
        const QString text = record::readValue<QString>(v);
        const auto &names = GroupTypeProfileNames::texts;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == text.toStdString()) {
                // The position in the name list is cast straight to the enum, so the list must
                // keep the order of GroupType's enumerators, counted from 0.
                out = static_cast<GroupType>(i);
                return;
            }
        }
        throw EnumArgumentError(
            "`" + text.toStdString() +
            "` is not one of the supported values: " + enum_detail::join(names));
    }
    // Runs for a null "type" as well as a missing one, so the default Selector never stands in for
    // a group without a type.
    static void absent(GroupType &, const Field &)
    {
        throw EnumArgumentError("A value must be provided. Supported values: " +
                                enum_detail::join(GroupTypeProfileNames::texts));
    }
    static void write(record::JsonWriter &out, GroupType type)
    {
        out.string(groupTypeProfileName(type));
    }
};

// The lenient keys give nothing instead of failing.
struct LenientStringList : record::Plain {
    // Only reading is replaced. Writing is inherited from Plain, so a field without a value is
    // written as null and its key is not left out.
    static void read(JsonValue v, std::optional<QStringList> &out, const Field &, const Table &)
    {
        out = lenient::stringList(v);
    }
};
struct LenientInteger : record::Plain {
    static void read(JsonValue v, std::optional<std::int64_t> &out, const Field &, const Table &)
    {
        out = lenient::integer(v);
    }
};
struct LenientBoolean : record::Plain {
    static void read(JsonValue v, std::optional<bool> &out, const Field &, const Table &)
    {
        out = lenient::boolean(v);
    }
};
} // namespace

namespace lenient {
std::optional<QStringList> stringList(JsonValue value)
{
    if (!value.isArray())
        return std::nullopt;
    // An array always gives a list, even an empty one: ["a", 1, "b"] becomes a and b, and [1] an
    // empty list rather than no value.
    QStringList out;
    value.forEachItem([&](JsonValue item) {
        if (item.isString())
            out << proxyGroupText(item);
    });
    return out;
}

std::optional<std::int64_t> integer(JsonValue value)
{
    switch (value.kind()) {
    case JsonValue::Kind::Float: {
        // Truncation goes toward zero: 3.9 gives 3 and -3.9 gives -3.
        const double d = std::trunc(value.number());
        // The limits are -2^63, which fits, and 2^63, which does not, hence < and >=. The test has
        // to come before the cast, which is undefined for a double out of range.
        if (!std::isfinite(d) || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18)
            return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    case JsonValue::Kind::Unsigned: {
        const auto u = value.uint64();
        // Too large a number gives no value here, whereas the integer codec would clamp it.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    case JsonValue::Kind::Int:
        return value.int64();
    case JsonValue::Kind::String:
        return parseIntText(proxyGroupText(value));
    default:
        return std::nullopt;
    }
}

std::optional<bool> boolean(JsonValue value)
{
    if (value.isBool())
        return value.boolean();
    // Numbers are not taken as flags: 1 and 0 give no value.
    if (!value.isString())
        return std::nullopt;
    const QString text = proxyGroupText(value).toLower();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}
} // namespace lenient

// Fields are read in this order, so a group lacking both name and type fails on the name. A number
// at "url" throws, while a list at "interval" only leaves it without a value.
constexpr record::Field kProxyGroupFields[] = {
    TAVRIX_FIELD(ProxyGroup, name, "name", rules::Required),
    TAVRIX_FIELD(ProxyGroup, type, "type", ProfileGroupType),
    TAVRIX_FIELD(ProxyGroup, proxies, "proxies", LenientStringList),
    TAVRIX_FIELD(ProxyGroup, use, "use", LenientStringList),
    TAVRIX_FIELD(ProxyGroup, interval, "interval", LenientInteger),
    TAVRIX_FIELD(ProxyGroup, lazy, "lazy", LenientBoolean),
    TAVRIX_FIELD(ProxyGroup, url, "url"),
    TAVRIX_FIELD(ProxyGroup, timeout, "timeout", LenientInteger),
    TAVRIX_FIELD(ProxyGroup, maxFailedTimes, "max-failed-times", LenientInteger),
    TAVRIX_FIELD(ProxyGroup, filter, "filter"),
    TAVRIX_FIELD(ProxyGroup, excludeFilter, "expected-filter"),
    TAVRIX_FIELD(ProxyGroup, excludeType, "exclude-type"),
    TAVRIX_FIELD(ProxyGroup, expectedStatus, "expected-status"),
    TAVRIX_FIELD(ProxyGroup, hidden, "hidden", LenientBoolean),
    TAVRIX_FIELD(ProxyGroup, icon, "icon"),
};
constexpr record::Table kProxyGroupTable{"ProxyGroup", kProxyGroupFields};

TAVRIX_RECORD_DEFINE(ProxyGroup, kProxyGroupTable)
