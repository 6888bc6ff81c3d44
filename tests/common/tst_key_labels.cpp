/*
 * Checks the text given for a keyboard key's numeric code and for a modifier. A table of code and
 * text pairs feeds one parameterised test; a plain test covers four modifiers.
 */
#include "common/desktop/keyboard_key_ext.h"

#include <gtest/gtest.h>

class KeyLabel : public testing::TestWithParam<std::pair<std::uint32_t, const char *>> {};

// toStdString gives UTF-8, so the arrows and ⌘ match the literals, and comparing a std::string
// with a char pointer compares the text, not addresses.
TEST_P(KeyLabel, Table)
{
    EXPECT_EQ(KeyboardKeyExt::label(GetParam().first).toStdString(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyLabel,
    testing::Values(
        std::pair{0x00070004u, "A"}, std::pair{0x0007001Du, "Z"}, std::pair{0x0007001Eu, "1"},
        std::pair{0x00070027u, "0"}, std::pair{0x00070028u, "ENTER"}, std::pair{0x0007003Au, "F1"},
        std::pair{0x00070045u, "F12"}, std::pair{0x00070034u, "\""}, std::pair{0x00070031u, "\\"},
        std::pair{0x00070035u, "`"}, std::pair{0x0007004Cu, "DELETE"}, std::pair{0x0007004Fu, "→"},
        std::pair{0x00070052u, "↑"}, std::pair{0x000700E0u, "CTRL"}, std::pair{0x000700E4u, "CTRL"},
        std::pair{0x000700E3u, "⌘"}, std::pair{0x000700E7u, "⌘"}, std::pair{0x00000012u, "FN"},
        // Outside the table: keypad 1, F13, the non-US hash key.
        std::pair{0x00070059u, "Unknown"}, std::pair{0x00070068u, "Unknown"},
        std::pair{0x00070032u, "Unknown"}));

// Control has two codes in the table, 0x000700E0 and 0x000700E4, both labelled CTRL; the modifier
// must show that same text.
TEST(KeyLabel, ModifiersAreNamedAfterTheirFirstKey)
{
    EXPECT_EQ(KeyboardKeyExt::modifierLabel(KeyboardModifier::control).toStdString(), "CTRL");
    EXPECT_EQ(KeyboardKeyExt::modifierLabel(KeyboardModifier::meta).toStdString(), "⌘");
    EXPECT_EQ(KeyboardKeyExt::modifierLabel(KeyboardModifier::capsLock).toStdString(), "CAPSLOCK");
    EXPECT_EQ(KeyboardKeyExt::modifierLabel(KeyboardModifier::fn).toStdString(), "FN");
}
