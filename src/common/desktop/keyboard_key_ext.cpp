#include "common/desktop/keyboard_key_ext.h"

#include "enum/enum_extensions.h"

#include <QHash>

namespace {
// Every key the hotkey page can name, in the order of the keyboard's usage table.
const QHash<std::uint32_t, QString> &knownKeyLabels()
{
    static const QHash<std::uint32_t, QString> table = [] {
        static constexpr struct {
            std::uint32_t code;
            const char16_t *label;
        } entries[] = {
            {0x00070004, u"A"},         // keyA
            {0x00070005, u"B"},         // keyB
            {0x00070006, u"C"},         // keyC
            {0x00070007, u"D"},         // keyD
            {0x00070008, u"E"},         // keyE
            {0x00070009, u"F"},         // keyF
            {0x0007000A, u"G"},         // keyG
            {0x0007000B, u"H"},         // keyH
            {0x0007000C, u"I"},         // keyI
            {0x0007000D, u"J"},         // keyJ
            {0x0007000E, u"K"},         // keyK
            {0x0007000F, u"L"},         // keyL
            {0x00070010, u"M"},         // keyM
            {0x00070011, u"N"},         // keyN
            {0x00070012, u"O"},         // keyO
            {0x00070013, u"P"},         // keyP
            {0x00070014, u"Q"},         // keyQ
            {0x00070015, u"R"},         // keyR
            {0x00070016, u"S"},         // keyS
            {0x00070017, u"T"},         // keyT
            {0x00070018, u"U"},         // keyU
            {0x00070019, u"V"},         // keyV
            {0x0007001A, u"W"},         // keyW
            {0x0007001B, u"X"},         // keyX
            {0x0007001C, u"Y"},         // keyY
            {0x0007001D, u"Z"},         // keyZ
            {0x0007001E, u"1"},         // digit1
            {0x0007001F, u"2"},         // digit2
            {0x00070020, u"3"},         // digit3
            {0x00070021, u"4"},         // digit4
            {0x00070022, u"5"},         // digit5
            {0x00070023, u"6"},         // digit6
            {0x00070024, u"7"},         // digit7
            {0x00070025, u"8"},         // digit8
            {0x00070026, u"9"},         // digit9
            {0x00070027, u"0"},         // digit0
            {0x00070028, u"ENTER"},     // enter
            {0x00070029, u"ESCAPE"},    // escape
            {0x0007002A, u"BACKSPACE"}, // backspace
            {0x0007002B, u"TAB"},       // tab
            {0x0007002C, u"SPACE"},     // space
            {0x0007002D, u"-"},         // minus
            {0x0007002E, u"="},         // equal
            {0x0007002F, u"["},         // bracketLeft
            {0x00070030, u"]"},         // bracketRight
            {0x00070031, u"\\"},        // backslash
            {0x00070033, u";"},         // semicolon
            {0x00070034, u"\""},        // quote
            {0x00070035, u"`"},         // backquote
            {0x00070036, u","},         // comma
            {0x00070037, u"."},         // period
            {0x00070038, u"/"},         // slash
            {0x00070039, u"CAPSLOCK"},  // capsLock
            {0x0007003A, u"F1"},        // f1
            {0x0007003B, u"F2"},        // f2
            {0x0007003C, u"F3"},        // f3
            {0x0007003D, u"F4"},        // f4
            {0x0007003E, u"F5"},        // f5
            {0x0007003F, u"F6"},        // f6
            {0x00070040, u"F7"},        // f7
            {0x00070041, u"F8"},        // f8
            {0x00070042, u"F9"},        // f9
            {0x00070043, u"F10"},       // f10
            {0x00070044, u"F11"},       // f11
            {0x00070045, u"F12"},       // f12
            {0x0007004A, u"HOME"},      // home
            {0x0007004B, u"PAGEUP"},    // pageUp
            {0x0007004C, u"DELETE"},    // delete
            {0x0007004D, u"END"},       // end
            {0x0007004E, u"PAGEDOWN"},  // pageDown
            {0x0007004F, u"→"},         // arrowRight
            {0x00070050, u"←"},         // arrowLeft
            {0x00070051, u"↓"},         // arrowDown
            {0x00070052, u"↑"},         // arrowUp
            {0x000700E0, u"CTRL"},      // controlLeft
            {0x000700E1, u"SHIFT"},     // shiftLeft
            {0x000700E2, u"ALT"},       // altLeft
            {0x000700E3, u"⌘"},         // metaLeft
            {0x000700E4, u"CTRL"},      // controlRight
            {0x000700E5, u"SHIFT"},     // shiftRight
            {0x000700E6, u"ALT"},       // altRight
            {0x000700E7, u"⌘"},         // metaRight
            {0x00000012, u"FN"},        // fn
        };
        QHash<std::uint32_t, QString> labels;
        for (const auto &entry : entries)
            labels.insert(entry.code, QString::fromUtf16(entry.label));
        return labels;
    }();
    return table;
}
} // namespace

QString KeyboardKeyExt::label(std::uint32_t usageCode)
{
    return knownKeyLabels().value(usageCode, QStringLiteral("Unknown"));
}

QString KeyboardKeyExt::modifierLabel(KeyboardModifier modifier)
{
    return label(keyboardModifierPhysicalKeys(modifier).front());
}
