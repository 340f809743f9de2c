// The keys' names and PC codes.
#include "console/key.h"

#include <gtest/gtest.h>

#include <string>

#include "support/key_script.h"

namespace zorix {
namespace {

// Takes an int so that the tables can use plain numbers; codes must be 0 to 255, since the cast
// would wrap larger ones.
Key ch(int code) {
    return Key::character(static_cast<std::uint8_t>(code));
}
// A character and an extended key may share a number and are still different keys: "Ctrl+@" is
// extended 3, while "Ctrl+C" is character 3.
Key ext(int code) {
    return Key::extended(static_cast<std::uint8_t>(code));
}

// Each pair is checked both ways, so a name here must be the exact spelling that to_string gives.
// The shifted function keys run in blocks of ten, as Shift+F1 to Shift+F10 are 84 to 93, but F11
// and F12 lie apart at 133 and 134. Keys without a name of their own are written by number, as
// "Char 130" or "Scan 200".
TEST(Keys, NamesGiveThePcCodes) {
    const struct {
        const char* name;
        Key key;
    } cases[] = {
        {"Up", ext(72)},
        {"Down", ext(80)},
        {"Left", ext(75)},
        {"Right", ext(77)},
        {"Home", ext(71)},
        {"End", ext(79)},
        {"PgUp", ext(73)},
        {"PgDn", ext(81)},
        {"Ins", ext(82)},
        {"Del", ext(83)},
        {"F1", ext(59)},
        {"F10", ext(68)},
        {"F11", ext(133)},
        {"F12", ext(134)},
        {"Shift+F1", ext(84)},
        {"Shift+F10", ext(93)},
        {"Ctrl+F1", ext(94)},
        {"Ctrl+F10", ext(103)},
        {"Alt+F1", ext(104)},
        {"Alt+F10", ext(113)},
        {"Shift+F11", ext(135)},
        {"Shift+F12", ext(136)},
        {"Ctrl+F11", ext(137)},
        {"Ctrl+F12", ext(138)},
        {"Alt+F11", ext(139)},
        {"Alt+F12", ext(140)},
        {"Ctrl+Left", ext(115)},
        {"Ctrl+Right", ext(116)},
        {"Ctrl+End", ext(117)},
        {"Ctrl+PgDn", ext(118)},
        {"Ctrl+Home", ext(119)},
        {"Ctrl+PgUp", ext(132)},
        {"Ctrl+Up", ext(141)},
        {"Ctrl+Down", ext(145)},
        {"Ctrl+Ins", ext(146)},
        {"Ctrl+Del", ext(147)},
        {"Alt+Home", ext(151)},
        {"Alt+Up", ext(152)},
        {"Alt+PgUp", ext(153)},
        {"Alt+Left", ext(155)},
        {"Alt+Right", ext(157)},
        {"Alt+End", ext(159)},
        {"Alt+Down", ext(160)},
        {"Alt+PgDn", ext(161)},
        {"Alt+Ins", ext(162)},
        {"Alt+Del", ext(163)},
        {"Shift+Tab", ext(15)},
        {"Alt+Q", ext(16)},
        {"Alt+P", ext(25)},
        {"Alt+A", ext(30)},
        {"Alt+L", ext(38)},
        {"Alt+Z", ext(44)},
        {"Alt+M", ext(50)},
        {"Alt+1", ext(120)},
        {"Alt+9", ext(128)},
        {"Alt+0", ext(129)},
        {"Alt+-", ext(130)},
        {"Alt+=", ext(131)},
        {"Alt+Esc", ext(1)},
        {"Alt+Backspace", ext(14)},
        {"Alt+Enter", ext(28)},
        {"Alt+Tab", ext(165)},
        {"Ctrl+@", ext(3)},
        {"Enter", ch(13)},
        {"Tab", ch(9)},
        {"Backspace", ch(8)},
        {"Esc", ch(27)},
        {"Ctrl+A", ch(1)},
        {"Ctrl+Z", ch(26)},
        {"Ctrl+\\", ch(28)},
        {"Ctrl+]", ch(29)},
        {"Ctrl+_", ch(31)},
        {"Space", ch(32)},
        {"a", ch('a')},
        {"~", ch('~')},
        {"Char 130", ch(130)},
        {"Char 0", ch(0)},
        {"Scan 200", ext(200)},
        {"Break", Key::ctrl_break()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_key(c.name), c.key) << c.name;
        EXPECT_EQ(to_string(c.key), c.name);
    }
}

// Covers 513 keys: Break, 256 characters and 256 extended codes. As each name must read back as
// its own key, two keys with the same name would fail here.
TEST(Keys, EveryKeyHasANameThatReadsBack) {
    std::vector<Key> every{Key::ctrl_break()};
    for (int code = 0; code < 256; ++code) {
        // Both kinds are added for every code, so a name that loses the difference between them is
        // caught.
        every.push_back(ch(code));
        every.push_back(ext(code));
    }
    for (const Key key : every)
        EXPECT_EQ(parse_key(to_string(key)), key) << to_string(key);
}

// Spellings that parse_key accepts but to_string does not produce: "Ctrl+H" is character 8, which
// is written as "Backspace". Letters after Ctrl or Alt may be small, and Shift+Up is the same key
// as Up.
TEST(Keys, OtherSpellingsAndNamesOfNoKey) {
    const struct {
        const char* name;
        // Empty for a name that must be refused; "Scan 256" is one, as its number is past the last
        // code, 255.
        std::optional<Key> key;
    } cases[] = {
        {"Ctrl+H", ch(8)}, {"Ctrl+I", ch(9)},  {"Ctrl+M", ch(13)},    {"Ctrl+[", ch(27)},
        {"Ctrl+c", ch(3)}, {"Alt+x", ext(45)}, {"Shift+Up", ext(72)}, {"Ctrl+Tab", ch(9)},
        {" ", ch(32)},     {"Alt+;", {}},      {"Ctrl+Alt+X", {}},    {"F13", {}},
        {"Shift+X", {}},   {"", {}},           {"Scan 256", {}},      {"Char x", {}},
        {"Ctrl+1", {}},
    };
    // Checked in one direction only, because turning the key back into a name would give the usual
    // spelling instead.
    for (const auto& c : cases)
        EXPECT_EQ(parse_key(c.name), c.key) << c.name;
}

} // namespace
} // namespace zorix
