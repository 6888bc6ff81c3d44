#pragma once

#include "theme/color_role.h"
#include "theme/dynamic_scheme.h"

#include <array>
#include <optional>

namespace theme {

// Resolves the tone of every colour role of a dynamic scheme at standard contrast: each role
// starts from the tone its variant gives it and is moved until it reaches its minimum contrast
// against the role it is drawn on; roles that come in pairs (a colour and its container) keep
// a minimum tone distance. Tones 50 to 59 are avoided for backgrounds, whose on-colours would
// be equally poor light or dark there.
class DynamicColors {
public:
    explicit DynamicColors(const DynamicScheme &scheme);

    double tone(ColorRole role) const;
    Argb argb(ColorRole role) const;

    // The tone that reaches `ratio` against `backgroundTone`, light or dark as suits it best.
    static double foregroundTone(double backgroundTone, double ratio);

private:
    enum class Palette { primary, secondary, tertiary, neutral, neutralVariant, error };
    // A colour and its container, kept at least `delta` tones apart.
    struct TonePair {
        ColorRole container;
        ColorRole accent;
        double delta;
    };
    struct Rule {
        Rule(Palette palette, double tone, bool isBackground = false,
             std::optional<ColorRole> background = std::nullopt, double contrast = 1.0,
             std::optional<TonePair> pair = std::nullopt)
            : palette(palette)
            , tone(tone)
            , isBackground(isBackground)
            , background(background)
            , contrast(contrast)
            , pair(pair)
        {
        }
        Palette palette;
        double tone;
        bool isBackground;
        std::optional<ColorRole> background; // the role this one is drawn on
        double contrast;                     // minimum ratio against the background
        std::optional<TonePair> pair;
    };

    Rule rule(ColorRole role) const;
    const TonalPalette &palette(Palette palette) const;
    double resolve(ColorRole role) const;
    double resolvePair(ColorRole role, const Rule &rule) const;

    const DynamicScheme &m_scheme;
    mutable std::array<std::optional<double>, kColorRoleCount> m_tones{};
};

} // namespace theme
