#pragma once

#include "enum/enums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Operations the enumerations carry beyond their names.

// ResultType is stored as an integer: 0 for success, -1 for error.
int resultTypeValue(ResultType type);
// Any value other than 0 and -1 is rejected with EnumArgumentError.
ResultType resultTypeFromValue(int value);

// The listen address of the core's control interface; empty when it is off.
std::string_view externalControllerValue(ExternalControllerStatus status);

// Group type from the core's profile names ("select", "url-test", ...). Exact, case-sensitive
// comparison; any other text throws std::logic_error (not implemented).
GroupType parseProfileType(std::string_view text);
std::string_view groupTypeProfileName(GroupType type);
std::vector<std::string> groupTypeValueList();
// URLTest and Fallback choose their current member by themselves.
bool isComputedSelected(GroupType type);

std::vector<std::string> usedProxyValueList();

// ARGB colour of a log level's text; empty for info, which keeps the normal text colour.
std::optional<std::uint32_t> logLevelColor(LogLevel level);

// Physical keys (USB HID usage codes) that count as a modifier, first key first.
std::vector<std::uint32_t> keyboardModifierPhysicalKeys(KeyboardModifier modifier);

struct DashboardWidgetInfo {
    int columns = 4;
    bool removable = true;
    std::vector<SupportPlatform> platforms;
};
const DashboardWidgetInfo &dashboardWidgetInfo(DashboardWidget widget);
// Whether the dashboard shows the card on this platform (never the two retired cards).
bool isDashboardWidgetShown(DashboardWidget widget);

// The application's target platform.
constexpr SupportPlatform currentPlatform()
{
    return SupportPlatform::MacOS;
}
