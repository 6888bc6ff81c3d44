#pragma once

#include "enum/enums.h"

#include <Qt>

#include <cstdint>
#include <optional>

// The physical key of a key event as a USB HID usage code (what a binding stores), and the
// modifier a key is one of.
namespace HotKeyCodes {
// Shifted symbols count as the key that carries them ("!" is the 1 key); nothing for a key
// a binding cannot use.
std::optional<std::uint32_t> usageOf(Qt::Key key);
std::optional<KeyboardModifier> modifierOf(Qt::Key key);
} // namespace HotKeyCodes
