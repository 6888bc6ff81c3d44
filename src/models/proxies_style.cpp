/*
 * Finds a group's icon by trying patterns against its name, and defines the JSON and string forms
 * of the style from one field table.
 */
#include "models/proxies_style.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

#include <QRegularExpression>

std::optional<QString> ProxiesStyle::iconFor(const QString &groupName) const
{
    // The search is unanchored and case-sensitive: "HK" matches "My HK nodes", "^HK$" only "HK".
    // Each call compiles the patterns anew, up to the first match.
    for (const auto &[pattern, icon] : iconMap) {
        const QRegularExpression expression(pattern);
        if (expression.isValid() && expression.match(groupName).hasMatch())
            return icon;
    }
    return std::nullopt;
}

// With no rule given, an absent or null key keeps the header's default, so a missing
// concurrencyLimit stays 16.
constexpr record::Field kProxiesStyleFields[] = {
    TAVRIX_FIELD(ProxiesStyle, type, "type"),
    TAVRIX_FIELD(ProxiesStyle, sortType, "sortType"),
    TAVRIX_FIELD(ProxiesStyle, layout, "layout"),
    TAVRIX_FIELD(ProxiesStyle, iconStyle, "iconStyle"),
    TAVRIX_FIELD(ProxiesStyle, cardType, "cardType"),
    TAVRIX_FIELD(ProxiesStyle, delayAnimation, "delayAnimation"),
    TAVRIX_FIELD(ProxiesStyle, iconMap, "iconMap"),
    TAVRIX_FIELD(ProxiesStyle, concurrencyLimit, "concurrencyLimit"),
};
constexpr record::Table kProxiesStyleTable{"ProxiesStyle", kProxiesStyleFields};

TAVRIX_RECORD_DEFINE(ProxiesStyle, kProxiesStyleTable)
