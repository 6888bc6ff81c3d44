#include "views/hotkeys/hot_key_codes.h"

#include <QHash>

namespace HotKeyCodes {

namespace {
constexpr std::uint32_t kPage = 0x00070000;

const QHash<int, std::uint32_t> &table()
{
    static const QHash<int, std::uint32_t> keys = [] {
        QHash<int, std::uint32_t> map;
        for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k)
            map.insert(k, kPage | std::uint32_t(0x04 + k - Qt::Key_A));
        for (int k = Qt::Key_1; k <= Qt::Key_9; ++k)
            map.insert(k, kPage | std::uint32_t(0x1E + k - Qt::Key_1));
        map.insert(Qt::Key_0, kPage | 0x27);
        for (int k = Qt::Key_F1; k <= Qt::Key_F12; ++k)
            map.insert(k, kPage | std::uint32_t(0x3A + k - Qt::Key_F1));
        for (int k = Qt::Key_F13; k <= Qt::Key_F24; ++k)
            map.insert(k, kPage | std::uint32_t(0x68 + k - Qt::Key_F13));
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

std::optional<KeyboardModifier> modifierOf(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return KeyboardModifier::alt;
    case Qt::Key_CapsLock:
        return KeyboardModifier::capsLock;
    case Qt::Key_Control:
        return KeyboardModifier::control;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return KeyboardModifier::meta;
    case Qt::Key_Shift:
        return KeyboardModifier::shift;
    default:
        return std::nullopt;
    }
}

} // namespace HotKeyCodes
