#include "models/proxies_style.h"

#include "models/record_string.h"

#include <QRegularExpression>

QString ProxiesStyle::toString() const
{
    return RecordString("ProxiesStyle")
        .field("type", type)
        .field("sortType", sortType)
        .field("layout", layout)
        .field("iconStyle", iconStyle)
        .field("cardType", cardType)
        .field("delayAnimation", delayAnimation)
        .field("iconMap", iconMap)
        .field("concurrencyLimit", concurrencyLimit)
        .str();
}

std::optional<QString> ProxiesStyle::iconFor(const QString &groupName) const
{
    for (const auto &[pattern, icon] : iconMap) {
        const QRegularExpression expression(pattern);
        if (expression.isValid() && expression.match(groupName).hasMatch())
            return icon;
    }
    return std::nullopt;
}

Json toJson(const ProxiesStyle &s)
{
    return JsonObjectWriter(8)
        .field("type", writeValue(s.type))
        .field("sortType", writeValue(s.sortType))
        .field("layout", writeValue(s.layout))
        .field("iconStyle", writeValue(s.iconStyle))
        .field("cardType", writeValue(s.cardType))
        .field("delayAnimation", writeValue(s.delayAnimation))
        .field("iconMap", writeValue(s.iconMap))
        .field("concurrencyLimit", s.concurrencyLimit)
        .take();
}

template <> ProxiesStyle fromJson<ProxiesStyle>(const Json &json)
{
    requireObject(json);
    const ProxiesStyle d;
    ProxiesStyle s;
    s.type = readField(json, "type", d.type);
    s.sortType = readField(json, "sortType", d.sortType);
    s.layout = readField(json, "layout", d.layout);
    s.iconStyle = readField(json, "iconStyle", d.iconStyle);
    s.cardType = readField(json, "cardType", d.cardType);
    s.delayAnimation = readField(json, "delayAnimation", d.delayAnimation);
    s.iconMap = readField(json, "iconMap", d.iconMap);
    s.concurrencyLimit = readField(json, "concurrencyLimit", d.concurrencyLimit);
    return s;
}
