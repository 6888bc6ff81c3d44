#pragma once

#include "enum/enums.h"

#include <QString>

#include <cstdint>

// Short labels of physical keys, as the hotkey page shows a binding ("CTRL SHIFT+A").
// A key is its USB HID usage code: usage page 7 in the upper 16 bits and the usage ID in
// the lower ones (keyA 0x00070004), except fn, 0x00000012.
namespace KeyboardKeyExt {
// The key's label, or "Unknown" for a key outside the table.
QString label(std::uint32_t usageCode);
// A modifier is named after the first physical key that counts as it.
QString modifierLabel(KeyboardModifier modifier);
// The close-window shortcut: W with Command (Qt maps Ctrl to ⌘ on macOS).
inline QString controlSingleActivator()
{
    return QStringLiteral("Ctrl+W");
}
} // namespace KeyboardKeyExt
