#pragma once

#include <cstdint>
#include <optional>

// USB HID keyboard usages (page 7, the usage code 0x0007xxxx) to X11 key symbols, for the keys a
// hot key can use: letters, digits, function keys, editing and arrow keys and punctuation.
namespace HidKeyMap {
std::optional<unsigned long> x11KeySym(std::uint32_t usageCode);
} // namespace HidKeyMap
