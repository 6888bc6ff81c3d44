/*
 * Expands one macro list of role names into an enumeration, a table of their spellings and a
 * count. Enumerators and table entries come from the same list in the same order, so the numeric
 * value of a role is also its index in the table and in any array sized by kColorRoleCount.
 * Adding, removing or moving a name in the list therefore renumbers the roles after it and shifts
 * the matching entries with them. Code that switches over the roles has to be extended by hand.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace theme {

// Every colour role of a scheme, in one list so that the enumeration, the names and the
// QML properties cannot drift apart.
#define THEME_COLOR_ROLES(X)                                                                       \
    X(primary)                                                                                     \
    X(onPrimary)                                                                                   \
    X(primaryContainer)                                                                            \
    X(onPrimaryContainer)                                                                          \
    X(inversePrimary)                                                                              \
    X(secondary)                                                                                   \
    X(onSecondary)                                                                                 \
    X(secondaryContainer)                                                                          \
    X(onSecondaryContainer)                                                                        \
    X(tertiary)                                                                                    \
    X(onTertiary)                                                                                  \
    X(tertiaryContainer)                                                                           \
    X(onTertiaryContainer)                                                                         \
    X(error)                                                                                       \
    X(onError)                                                                                     \
    X(errorContainer)                                                                              \
    X(onErrorContainer)                                                                            \
    X(background)                                                                                  \
    X(onBackground)                                                                                \
    X(surface)                                                                                     \
    X(onSurface)                                                                                   \
    X(surfaceVariant)                                                                              \
    X(onSurfaceVariant)                                                                            \
    X(surfaceDim)                                                                                  \
    X(surfaceBright)                                                                               \
    X(surfaceContainerLowest)                                                                      \
    X(surfaceContainerLow)                                                                         \
    X(surfaceContainer)                                                                            \
    X(surfaceContainerHigh)                                                                        \
    X(surfaceContainerHighest)                                                                     \
    X(inverseSurface)                                                                              \
    X(inverseOnSurface)                                                                            \
    X(outline)                                                                                     \
    X(outlineVariant)                                                                              \
    X(shadow)                                                                                      \
    X(scrim)                                                                                       \
    X(surfaceTint)

// Values run without gaps from 0 for primary to 36 for surfaceTint, because no enumerator is given
// an explicit value. Loops that cast an index below kColorRoleCount to ColorRole depend on this.
enum class ColorRole {
#define THEME_ROLE_ENUM(name) name,
    // The helper macro adds a comma after each name; the last one is allowed in an enumerator
    // list. It is undefined straight afterwards so that it does not leak into files that include
    // this header.
    THEME_COLOR_ROLES(THEME_ROLE_ENUM)
#undef THEME_ROLE_ENUM
};

// The element type and the length are deduced from the initialisers. Wrapping each literal in
// std::string_view makes that the element type; bare literals would give const char pointers. The
// views point at string literals, so they stay valid for the whole run of the program.
inline constexpr std::array kColorRoleNames{
#define THEME_ROLE_NAME(name) std::string_view(#name),
    THEME_COLOR_ROLES(THEME_ROLE_NAME)
#undef THEME_ROLE_NAME
};

// Taken from the table rather than written out, so it follows the list; at present it is 37.
inline constexpr std::size_t kColorRoleCount = kColorRoleNames.size();

// There is no range check: the role must be one of the enumerators, since any other value would
// index past the table.
constexpr std::string_view colorRoleName(ColorRole role)
{
    return kColorRoleNames[std::size_t(role)];
}

} // namespace theme
