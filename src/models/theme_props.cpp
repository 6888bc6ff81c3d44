#include "models/theme_props.h"

#include "models/record_string.h"
#include "models/section_reader.h"

QString TextScale::toString() const
{
    return RecordString("TextScale").field("enable", enable).field("scale", scale).str();
}

Json toJson(const TextScale &scale)
{
    return JsonObjectWriter(2).field("enable", scale.enable).field("scale", scale.scale).take();
}

template <> TextScale fromJson<TextScale>(const Json &json)
{
    requireObject(json);
    TextScale t;
    t.enable = readField(json, "enable", false);
    t.scale = readField(json, "scale", 1.0);
    return t;
}

std::vector<std::int64_t> defaultPrimaryColors()
{
    return {0xFF000000, 0xFF1976D2, 0xFF00796B, 0xFFE91E63, 0xFF7B1FA2, 0xFFD97706, 0xFF455A64};
}

QString ThemeProps::toString() const
{
    return RecordString("ThemeProps")
        .field("primaryColor", primaryColor)
        .field("primaryColors", primaryColors)
        .field("themeMode", themeMode)
        .field("schemeVariant", schemeVariant)
        .field("pureBlack", pureBlack)
        .field("textScale", textScale)
        .field("useLightIcon", useLightIcon)
        .field("useHarmonyFont", useHarmonyFont)
        .str();
}

Json toJson(const ThemeProps &p)
{
    return JsonObjectWriter(8)
        .field("primaryColor", writeValue(p.primaryColor))
        .field("primaryColors", writeValue(p.primaryColors))
        .field("themeMode", writeValue(p.themeMode))
        .field("schemeVariant", writeValue(p.schemeVariant))
        .field("pureBlack", p.pureBlack)
        .field("textScale", toJson(p.textScale))
        .field("useLightIcon", p.useLightIcon)
        .field("useHarmonyFont", p.useHarmonyFont)
        .take();
}

template <> ThemeProps fromJson<ThemeProps>(const Json &json)
{
    requireObject(json);
    const ThemeProps d;
    ThemeProps p;
    p.primaryColor = readOptional<std::int64_t>(json, "primaryColor");
    p.primaryColors = readField(json, "primaryColors", d.primaryColors);
    p.themeMode = readField(json, "themeMode", d.themeMode);
    p.schemeVariant = readField(json, "schemeVariant", d.schemeVariant);
    p.pureBlack = readField(json, "pureBlack", d.pureBlack);
    p.textScale = readField(json, "textScale", d.textScale);
    p.useLightIcon = readField(json, "useLightIcon", d.useLightIcon);
    p.useHarmonyFont = readField(json, "useHarmonyFont", d.useHarmonyFont);
    return p;
}

ThemeProps ThemeProps::safeFromJson(const Json &json)
{
    return safeSectionFromJson<ThemeProps>(json, ThemeProps(), "[Config]", "themeProps");
}
