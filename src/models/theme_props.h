#pragma once

#include "enum/enums.h"
#include "models/record/record_header.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The application's own text scale.
struct TextScale {
    bool enable = false;
    double scale = 1.0;

    bool operator==(const TextScale &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(TextScale);

// The colour swatches the theme page offers, ARGB.
std::vector<std::int64_t> defaultPrimaryColors();
inline constexpr std::int64_t kDefaultPrimaryColor = 0xFF00796B;

// The theme. A default-built value is the theme of a new installation (seed 0xFF00796B);
// the reader leaves the seed absent when the stored object has none, which means the
// colours follow the system.
struct ThemeProps {
    std::optional<std::int64_t> primaryColor = kDefaultPrimaryColor;
    std::vector<std::int64_t> primaryColors = defaultPrimaryColors();
    ThemeMode themeMode = ThemeMode::light;
    DynamicSchemeVariant schemeVariant = DynamicSchemeVariant::content;
    bool pureBlack = false;
    TextScale textScale;
    bool useLightIcon = false;
    bool useHarmonyFont = false;

    bool operator==(const ThemeProps &) const = default;
    QString toString() const;

    // Never fails: null and anything unreadable give the default theme as a whole, except a
    // value that is no object, which fails the enclosing read (checked by the caller).
    static ThemeProps safeFromJson(const Json &json);
};

TAVRIX_RECORD_JSON(ThemeProps);
