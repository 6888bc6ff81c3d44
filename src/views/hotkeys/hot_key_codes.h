#pragma once

#include "enum/enums.h"

#include <Qt>
#include <QtGlobal>

#include <cstdint>
#include <optional>

// The physical key of a key event as a USB HID usage code (what a binding stores), and the
// modifier a key is one of.
namespace HotKeyCodes {
// The key under the finger, from the event's native scan code: the layout, Shift and Caps
// Lock do not change it. Nothing where the platform's scan code is not known here (0, or a
// platform without a table).
std::optional<std::uint32_t> usageOfScanCode(quint32 nativeScanCode);
// From the produced key, for events without a usable scan code: shifted symbols count as
// the key that carries them on a US layout ("!" is the 1 key); nothing for a key a binding
// cannot use.
std::optional<std::uint32_t> usageOf(Qt::Key key);
std::optional<KeyboardModifier> modifierOf(std::uint32_t usage);
} // namespace HotKeyCodes
