/*
 * Lists the variants and converts between them and their names by position.
 */
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace theme {

// How a seed colour is spread over the palettes of a scheme.
enum class SchemeVariant {
    tonalSpot,
    fidelity,
    monochrome,
    neutral,
    vibrant,
    expressive,
    content,
    rainbow,
    fruitSalad,
};

// Must keep the order and length of the enum, since both conversions use the position as the enum
// value.
inline constexpr std::array<std::string_view, 9> kSchemeVariantNames{
    "tonalSpot",  "fidelity", "monochrome", "neutral",    "vibrant",
    "expressive", "content",  "rainbow",    "fruitSalad",
};

constexpr std::string_view schemeVariantName(SchemeVariant variant)
{
    return kSchemeVariantNames[std::size_t(variant)];
}

// The match is exact, including case; an unknown or empty name gives nullopt, leaving the fallback
// to the caller.
constexpr std::optional<SchemeVariant> schemeVariantFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kSchemeVariantNames.size(); ++i) {
        if (kSchemeVariantNames[i] == name)
            return SchemeVariant(i);
    }
    return std::nullopt;
}

} // namespace theme
