/*
 * Translates key events into USB HID usage codes and tells which modifier, if any, a usage belongs
 * to. There are two routes: a native scan code goes through the Linux input table, and a Qt key
 * goes through a table that assumes a US layout. Both return the full code with the usage page in
 * the upper bits, so their results can be compared with each other and passed to modifierOf. An
 * empty result means the route does not know the key, and the caller may try the other one.
 */
#include "views/hotkeys/hot_key_codes.h"

#include "enum/enum_extensions.h"

#include <QHash>

#include <algorithm>

namespace HotKeyCodes {

namespace {
// The HID keyboard page, 0x07, in the upper 16 bits; the usage itself is in the lower ones. The A
// key is 0x00070004.
constexpr std::uint32_t kPage = 0x00070000;

const QHash<int, std::uint32_t> &table()
{
    // Built on the first call and shared by later ones.
    static const QHash<int, std::uint32_t> keys = [] {
        QHash<int, std::uint32_t> map;
        // Works because the letters are consecutive in both Qt and HID: Key_C is 2 past Key_A, so
        // it gets 0x04 + 2 = 0x06.
        for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k)
            map.insert(k, kPage | std::uint32_t(0x04 + k - Qt::Key_A));
        for (int k = Qt::Key_1; k <= Qt::Key_9; ++k)
            map.insert(k, kPage | std::uint32_t(0x1E + k - Qt::Key_1));
        // HID puts 0 after 9 (0x26), while Qt puts it before 1, so it cannot be part of the loop
        // above.
        map.insert(Qt::Key_0, kPage | 0x27);
        for (int k = Qt::Key_F1; k <= Qt::Key_F12; ++k)
            map.insert(k, kPage | std::uint32_t(0x3A + k - Qt::Key_F1));
        // A range of its own, because HID does not continue after F12 (0x45): F13 is 0x68 and F24
        // is 0x73.
        for (int k = Qt::Key_F13; k <= Qt::Key_F24; ++k)
            map.insert(k, kPage | std::uint32_t(0x68 + k - Qt::Key_F13));
        // Several Qt keys may share one usage: ";" and ":" are both 0x33, and Return and the
        // keypad's Enter are both 0x28. A Qt key does not tell left from right, so the modifiers
        // get the usage of their left key.
        const std::pair<int, std::uint32_t> others[] = {
            {Qt::Key_Return, 0x28},      {Qt::Key_Enter, 0x28},        {Qt::Key_Escape, 0x29},
            {Qt::Key_Backspace, 0x2A},   {Qt::Key_Tab, 0x2B},          {Qt::Key_Backtab, 0x2B},
            {Qt::Key_Space, 0x2C},       {Qt::Key_Minus, 0x2D},        {Qt::Key_Underscore, 0x2D},
            {Qt::Key_Equal, 0x2E},       {Qt::Key_Plus, 0x2E},         {Qt::Key_BracketLeft, 0x2F},
            {Qt::Key_BraceLeft, 0x2F},   {Qt::Key_BracketRight, 0x30}, {Qt::Key_BraceRight, 0x30},
            {Qt::Key_Backslash, 0x31},   {Qt::Key_Bar, 0x31},          {Qt::Key_Semicolon, 0x33},
            {Qt::Key_Colon, 0x33},       {Qt::Key_Apostrophe, 0x34},   {Qt::Key_QuoteDbl, 0x34},
            {Qt::Key_QuoteLeft, 0x35},   {Qt::Key_AsciiTilde, 0x35},   {Qt::Key_Comma, 0x36},
            {Qt::Key_Less, 0x36},        {Qt::Key_Period, 0x37},       {Qt::Key_Greater, 0x37},
            {Qt::Key_Slash, 0x38},       {Qt::Key_Question, 0x38},     {Qt::Key_CapsLock, 0x39},
            {Qt::Key_Print, 0x46},       {Qt::Key_ScrollLock, 0x47},   {Qt::Key_Pause, 0x48},
            {Qt::Key_Insert, 0x49},      {Qt::Key_Home, 0x4A},         {Qt::Key_PageUp, 0x4B},
            {Qt::Key_Delete, 0x4C},      {Qt::Key_End, 0x4D},          {Qt::Key_PageDown, 0x4E},
            {Qt::Key_Right, 0x4F},       {Qt::Key_Left, 0x50},         {Qt::Key_Down, 0x51},
            {Qt::Key_Up, 0x52},          {Qt::Key_Exclam, 0x1E},       {Qt::Key_At, 0x1F},
            {Qt::Key_NumberSign, 0x20},  {Qt::Key_Dollar, 0x21},       {Qt::Key_Percent, 0x22},
            {Qt::Key_AsciiCircum, 0x23}, {Qt::Key_Ampersand, 0x24},    {Qt::Key_Asterisk, 0x25},
            {Qt::Key_ParenLeft, 0x26},   {Qt::Key_ParenRight, 0x27},   {Qt::Key_Control, 0xE0},
            {Qt::Key_Shift, 0xE1},       {Qt::Key_Alt, 0xE2},          {Qt::Key_Meta, 0xE3},
        };
        for (const auto &[key, usage] : others)
            map.insert(key, kPage | usage);
        return map;
    }();
    return keys;
}

#ifdef Q_OS_LINUX
// Linux input codes (linux/input-event-codes.h) to the usages of the same keys.
const QHash<quint32, std::uint32_t> &linuxInputCodes()
{
    // The values here are without the page; usageOfScanCode adds it. Unlike the Qt table, this one
    // tells right modifiers from left ones: code 42 is the left Shift (0xE1) and 54 the right one
    // (0xE5). Of the keypad only Enter (96) is listed, with the usage of the main Enter key.
    static const QHash<quint32, std::uint32_t> codes = [] {
        QHash<quint32, std::uint32_t> map;
        const std::pair<quint32, std::uint32_t> keys[] = {
            {1, 0x29},   {2, 0x1E},   {3, 0x1F},   {4, 0x20},   {5, 0x21},   {6, 0x22},
            {7, 0x23},   {8, 0x24},   {9, 0x25},   {10, 0x26},  {11, 0x27},  {12, 0x2D},
            {13, 0x2E},  {14, 0x2A},  {15, 0x2B},  {16, 0x14},  {17, 0x1A},  {18, 0x08},
            {19, 0x15},  {20, 0x17},  {21, 0x1C},  {22, 0x18},  {23, 0x0C},  {24, 0x12},
            {25, 0x13},  {26, 0x2F},  {27, 0x30},  {28, 0x28},  {29, 0xE0},  {30, 0x04},
            {31, 0x16},  {32, 0x07},  {33, 0x09},  {34, 0x0A},  {35, 0x0B},  {36, 0x0D},
            {37, 0x0E},  {38, 0x0F},  {39, 0x33},  {40, 0x34},  {41, 0x35},  {42, 0xE1},
            {43, 0x31},  {44, 0x1D},  {45, 0x1B},  {46, 0x06},  {47, 0x19},  {48, 0x05},
            {49, 0x11},  {50, 0x10},  {51, 0x36},  {52, 0x37},  {53, 0x38},  {54, 0xE5},
            {56, 0xE2},  {57, 0x2C},  {58, 0x39},  {59, 0x3A},  {60, 0x3B},  {61, 0x3C},
            {62, 0x3D},  {63, 0x3E},  {64, 0x3F},  {65, 0x40},  {66, 0x41},  {67, 0x42},
            {68, 0x43},  {70, 0x47},  {87, 0x44},  {88, 0x45},  {96, 0x28},  {97, 0xE4},
            {99, 0x46},  {100, 0xE6}, {102, 0x4A}, {103, 0x52}, {104, 0x4B}, {105, 0x50},
            {106, 0x4F}, {107, 0x4D}, {108, 0x51}, {109, 0x4E}, {110, 0x49}, {111, 0x4C},
            {119, 0x48}, {125, 0xE3}, {126, 0xE7},
        };
        for (const auto &[code, usage] : keys)
            map.insert(code, usage);
        for (quint32 code = 183; code <= 194; ++code) // F13 to F24
            map.insert(code, 0x68 + code - 183);
        return map;
    }();
    return codes;
}
#endif
} // namespace

std::optional<std::uint32_t> usageOf(Qt::Key key)
{
    if (key == Qt::Key_unknown)
        return std::nullopt;
    const auto found = table().constFind(int(key));
    if (found == table().constEnd())
        return std::nullopt;
    return *found;
}

std::optional<std::uint32_t> usageOfScanCode(quint32 nativeScanCode)
{
#ifdef Q_OS_LINUX
    // Linux reports XKB key codes: the kernel's input code plus 8.
    if (nativeScanCode < 8)
        return std::nullopt;
    // Codes below 8 have returned already, so the unsigned subtraction cannot wrap. For the A key,
    // 38 - 8 = 30 finds 0x04, and the result is 0x00070004.
    const auto found = linuxInputCodes().constFind(nativeScanCode - 8);
    if (found == linuxInputCodes().constEnd())
        return std::nullopt;
    return kPage | *found;
#else
    // Without a table for the platform the answer is empty, which sends the recorder to usageOf.
    Q_UNUSED(nativeScanCode)
    return std::nullopt;
#endif
}

std::optional<KeyboardModifier> modifierOf(std::uint32_t usage)
{
    // A modifier can have more than one physical key, so its whole list is searched; a usage in no
    // list is an ordinary key.
    for (KeyboardModifier modifier : enumValues<KeyboardModifier>()) {
        if (std::ranges::count(keyboardModifierPhysicalKeys(modifier), usage))
            return modifier;
    }
    return std::nullopt;
}

} // namespace HotKeyCodes
