/*
 * Maps the two theme records onto their JSON keys and reads the stored theme section with a
 * fallback. The tables name each member's key, and TextScale sits inside ThemeProps under
 * "textScale". A section that fails to read is replaced whole by a default-built theme.
 */
#include "models/theme_props.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kTextScaleFields[] = {
    TAVRIX_FIELD(TextScale, enable, "enable"),
    TAVRIX_FIELD(TextScale, scale, "scale"),
};
constexpr record::Table kTextScaleTable{"TextScale", kTextScaleFields};

TAVRIX_RECORD_DEFINE(TextScale, kTextScaleTable)

std::vector<std::int64_t> defaultPrimaryColors()
{
    // The third swatch, 0xFF00796B, equals kDefaultPrimaryColor, so a new installation's seed is
    // one of the colours offered. Change the two together.
    return {0xFF000000, 0xFF1976D2, 0xFF00796B, 0xFFE91E63, 0xFF7B1FA2, 0xFFD97706, 0xFF455A64};
}

constexpr record::Field kThemePropsFields[] = {
    TAVRIX_FIELD(ThemeProps, primaryColor, "primaryColor", record::Optional),
    TAVRIX_FIELD(ThemeProps, primaryColors, "primaryColors"),
    TAVRIX_FIELD(ThemeProps, themeMode, "themeMode"),
    TAVRIX_FIELD(ThemeProps, schemeVariant, "schemeVariant"),
    TAVRIX_FIELD(ThemeProps, pureBlack, "pureBlack"),
    TAVRIX_FIELD(ThemeProps, textScale, "textScale"),
    TAVRIX_FIELD(ThemeProps, useLightIcon, "useLightIcon"),
    TAVRIX_FIELD(ThemeProps, useHarmonyFont, "useHarmonyFont"),
};
constexpr record::Table kThemePropsTable{"ThemeProps", kThemePropsFields};

TAVRIX_RECORD_DEFINE(ThemeProps, kThemePropsTable)

ThemeProps ThemeProps::safeFromJson(const Json &json)
{
    // Anything unreadable inside the section costs the section, never the rest.
    if (json.is_null())
        return ThemeProps();
    try {
        return fromJson<ThemeProps>(json);
    } catch (const std::exception &error) {
        // A null section has already returned, so the warning marks only a read that threw.
        warnSectionFallback("[Config]", "themeProps", error);
        return ThemeProps();
    }
}
