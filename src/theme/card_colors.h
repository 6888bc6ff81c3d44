#pragma once

#include "theme/color_scheme.h"

#include <optional>

namespace theme {

enum class CardType { plain, filled };

// Background and border of a card by its type, selection and pointer state. A plain card is
// outlined on a low surface; a filled card has no border on a stronger surface.
struct CardColors {
    Argb background = 0;
    std::optional<Argb> border; // none: no border at all

    bool operator==(const CardColors &) const = default;

    // `interacting`: hovered, focused or pressed (a disabled card never is).
    static CardColors resolve(const ColorScheme &scheme, CardType type, bool selected,
                              bool interacting);
};

} // namespace theme
