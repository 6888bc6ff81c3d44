/*
 * Converts enumeration members to and from integers and texts, and looks up their colours, keys
 * and dashboard layout. Several lookups use a member's position as the index into a table, so the
 * table must keep the order in which the members are declared. The text views and the dashboard
 * entry refer to static data, while the lists are fresh copies.
 */
#include "enum/enum_extensions.h"

#include <algorithm>
#include <array>
#include <stdexcept>

int resultTypeValue(ResultType type)
{
    return type == ResultType::success ? 0 : -1;
}

ResultType resultTypeFromValue(int value)
{
    // The number is matched as text against the stored texts "0" and "-1": -1 becomes "-1", found
    // at index 1, which is ResultType::error. A value such as 2 matches neither and throws with
    // both texts listed.
    return enumFromStored<ResultType>(std::to_string(value));
}

std::string_view externalControllerValue(ExternalControllerStatus status)
{
    return enumStoredText(status);
}

GroupType parseProfileType(std::string_view text)
{
    const auto &names = GroupTypeProfileNames::texts;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The matching index becomes the member: "url-test" is at index 1, so it gives
        // GroupType::URLTest. Reordering either list alone would silently change the mapping.
        if (names[i] == text)
            return static_cast<GroupType>(i);
    }
    throw std::logic_error("Not implemented: group type " + std::string(text));
}

std::string_view groupTypeProfileName(GroupType type)
{
    return GroupTypeProfileNames::texts[static_cast<std::size_t>(type)];
}

namespace {
// Copies the declared member names, not the stored texts or the core's profile names, so GroupType
// gives "URLTest" here rather than "url-test".
template <typename E> std::vector<std::string> memberNames()
{
    std::vector<std::string> out;
    out.reserve(std::size(EnumInfo<E>::names));
    for (auto name : EnumInfo<E>::names)
        out.emplace_back(name);
    return out;
}
} // namespace

std::vector<std::string> groupTypeValueList()
{
    return memberNames<GroupType>();
}

bool isComputedSelected(GroupType type)
{
    return type == GroupType::URLTest || type == GroupType::Fallback;
}

std::vector<std::string> usedProxyValueList()
{
    return memberNames<UsedProxy>();
}

std::optional<std::uint32_t> logLevelColor(LogLevel level)
{
    switch (level) {
    case LogLevel::debug:
        return 0xFFBDBDBDu;
    case LogLevel::info:
        return std::nullopt;
    case LogLevel::warning:
        // The top byte is alpha: 0xE6 is 230 of 255, about 90% opaque, while the other colours are
        // fully opaque.
        return 0xE6FFA600u;
    case LogLevel::error:
        return 0xFFFF5252u;
    case LogLevel::silent:
        return 0xFF616161u;
    }
    return std::nullopt;
}

std::vector<std::uint32_t> keyboardModifierPhysicalKeys(KeyboardModifier modifier)
{
    switch (modifier) {
    case KeyboardModifier::alt:
        // The left key comes before the right one; the high half, 0x0007, is the HID keyboard
        // usage page.
        return {0x000700E2, 0x000700E6};
    case KeyboardModifier::capsLock:
        return {0x00070039};
    case KeyboardModifier::control:
        return {0x000700E0, 0x000700E4};
    case KeyboardModifier::fn:
        return {0x00000012};
    case KeyboardModifier::meta:
        return {0x000700E3, 0x000700E7};
    case KeyboardModifier::shift:
        return {0x000700E1, 0x000700E5};
    }
    return {};
}

const DashboardWidgetInfo &dashboardWidgetInfo(DashboardWidget widget)
{
    using P = SupportPlatform;
    const std::vector<P> all{P::Windows, P::MacOS, P::Linux, P::Android};
    const std::vector<P> desktop{P::Linux, P::MacOS, P::Windows};
    // Built on the first call and indexed by the member's value, so a new widget needs its row at
    // the same position. A row left out at the end would get the struct's defaults, with no
    // platforms, and never be shown.
    static const std::array<DashboardWidgetInfo, enumCount<DashboardWidget>()> table{{
        {8, true, all},          // networkSpeed
        {4, true, all},          // networkSpeedSmall
        {8, true, all},          // outboundModeV2
        {4, true, all},          // outboundMode
        {4, true, all},          // trafficUsage
        {4, true, all},          // networkDetection
        {4, true, desktop},      // tunButton
        {4, true, {P::Android}}, // vpnButton
        {4, true, desktop},      // systemProxyButton
        {4, true, all},          // intranetIp
        {4, true, all},          // memoryInfo
        {4, true, all},          // connectionsCount
        {4, true, all},          // ipv6Switch
        {4, true, desktop},      // wakelockSwitch
        {4, true, all},          // dnsOverride
        {4, true, all},          // snifferOverride
        {4, true, all},          // ntpOverride
        {4, true, all},          // providersInfo
        {4, true, all},          // fcmStatus
        {4, true, all},          // onlinePanel
        {8, true, all},          // planInfo
        {8, true, all},          // nodeSelection
        {4, false, all},         // startButton
    }};
    return table[static_cast<std::size_t>(widget)];
}

bool isDashboardWidgetShown(DashboardWidget widget)
{
    // Both have table rows listing every platform, so they must be turned away before the platform
    // search.
    if (widget == DashboardWidget::networkSpeedSmall || widget == DashboardWidget::outboundModeV2)
        return false;
    const auto &platforms = dashboardWidgetInfo(widget).platforms;
    return std::find(platforms.begin(), platforms.end(), currentPlatform()) != platforms.end();
}
