#include "plugins/hid_key_map.h"

#include <array>
#include <utility>

namespace {
constexpr std::uint32_t kKeyboardPage = 0x0007;

// X11 key symbols (X11/keysymdef.h values), kept here so this table needs no X11 headers.
constexpr std::array<std::pair<std::uint16_t, unsigned long>, 39> kNamedKeys{{
    {0x28, 0xff0d}, // Return
    {0x29, 0xff1b}, // Escape
    {0x2A, 0xff08}, // BackSpace
    {0x2B, 0xff09}, // Tab
    {0x2C, 0x0020}, // space
    {0x2D, 0x002d}, // minus
    {0x2E, 0x003d}, // equal
    {0x2F, 0x005b}, // bracketleft
    {0x30, 0x005d}, // bracketright
    {0x31, 0x005c}, // backslash
    {0x33, 0x003b}, // semicolon
    {0x34, 0x0027}, // apostrophe
    {0x35, 0x0060}, // grave
    {0x36, 0x002c}, // comma
    {0x37, 0x002e}, // period
    {0x38, 0x002f}, // slash
    {0x39, 0xffe5}, // Caps_Lock
    {0x46, 0xff61}, // Print
    {0x47, 0xff14}, // Scroll_Lock
    {0x48, 0xff13}, // Pause
    {0x49, 0xff63}, // Insert
    {0x4A, 0xff50}, // Home
    {0x4B, 0xff55}, // Prior (page up)
    {0x4C, 0xffff}, // Delete
    {0x4D, 0xff57}, // End
    {0x4E, 0xff56}, // Next (page down)
    {0x4F, 0xff53}, // Right
    {0x50, 0xff51}, // Left
    {0x51, 0xff54}, // Down
    {0x52, 0xff52}, // Up
    {0x53, 0xff7f}, // Num_Lock
    {0x54, 0xffaf}, // KP_Divide
    {0x55, 0xffaa}, // KP_Multiply
    {0x56, 0xffad}, // KP_Subtract
    {0x57, 0xffab}, // KP_Add
    {0x58, 0xff8d}, // KP_Enter
    {0x63, 0xffae}, // KP_Decimal
    {0x65, 0xff67}, // Menu
    {0x62, 0xffb0}, // KP_0
}};
} // namespace

std::optional<unsigned long> HidKeyMap::x11KeySym(std::uint32_t usageCode)
{
    if (usageCode >> 16 != kKeyboardPage)
        return std::nullopt;
    const std::uint16_t usage = usageCode & 0xffff;
    if (usage >= 0x04 && usage <= 0x1D) // a..z
        return 0x0061 + (usage - 0x04);
    if (usage >= 0x1E && usage <= 0x26) // 1..9
        return 0x0031 + (usage - 0x1E);
    if (usage == 0x27) // 0
        return 0x0030;
    if (usage >= 0x3A && usage <= 0x45) // F1..F12
        return 0xffbe + (usage - 0x3A);
    if (usage >= 0x68 && usage <= 0x73) // F13..F24
        return 0xffca + (usage - 0x68);
    if (usage >= 0x59 && usage <= 0x61) // KP_1..KP_9
        return 0xffb1 + (usage - 0x59);
    for (const auto &[hid, keySym] : kNamedKeys) {
        if (hid == usage)
            return keySym;
    }
    return std::nullopt;
}
