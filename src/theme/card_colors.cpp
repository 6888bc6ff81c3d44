/*
 * Picks a card's colours from the scheme, settling filled cards first and then giving plain ones a
 * border that depends on selection and interaction.
 */
#include "theme/card_colors.h"

#include "theme/color_ops.h"

namespace theme {

CardColors CardColors::resolve(const ColorScheme &scheme, CardType type, bool selected,
                               bool interacting)
{
    using Opacity = ColorOps::Opacity;
    CardColors colors;
    if (type == CardType::filled) {
        colors.background =
            selected ? ColorOps::withOpacity(scheme[ColorRole::secondaryContainer], Opacity::o80)
                     : scheme[ColorRole::surfaceContainer];
        // Leaves before `interacting` is looked at, so a filled card looks the same when hovered.
        return colors;
    }
    colors.background =
        selected ? scheme[ColorRole::secondaryContainer] : scheme[ColorRole::surfaceContainerLow];
    const Argb primary = scheme[ColorRole::primary];
    // Interaction takes precedence over selection: a selected card's border goes from plain
    // primary to primary at o80.
    if (interacting)
        colors.border = ColorOps::withOpacity(primary, selected ? Opacity::o80 : Opacity::o60);
    else
        colors.border = selected ? primary : scheme[ColorRole::surfaceContainerHighest];
    return colors;
}

} // namespace theme
