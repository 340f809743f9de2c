// A key as the PC keyboard reports it: a character, an extended key (scan code) or Ctrl+Break;
// and the keys that have names, with their PC codes, in one table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorix {

struct Key {
    enum class Kind : std::uint8_t { Character, Extended, Break };
    Kind kind = Kind::Character;
    std::uint8_t code = 0; // the character, or the scan code of an extended key

    static constexpr Key character(std::uint8_t c) { return {Kind::Character, c}; }
    static constexpr Key extended(std::uint8_t scan) { return {Kind::Extended, scan}; }
    static constexpr Key ctrl_break() { return {Kind::Break, 0}; }
    friend bool operator==(const Key&, const Key&) = default;
};

// The keys terminals send as sequences or control characters, in the order of key_table.
enum class KeyName : std::uint8_t {
    Up,
    Down,
    Right,
    Left,
    Home,
    End,
    PgUp,
    PgDn,
    Ins,
    Del,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Tab,
    Enter,
    Backspace,
    Esc,
};

// A named key as the PC reports it plain and with Shift, Ctrl or Alt held. Where the PC has no
// code of its own for a modifier the key stays as it is without it (Shift+Up is Up, Ctrl+Tab is
// Tab), as a terminal sends it.
struct KeyForms {
    std::string_view name;
    Key plain, shift, ctrl, alt;
};

inline constexpr std::array<KeyForms, 26> key_table = [] {
    constexpr auto x = Key::extended;
    constexpr auto c = Key::character;
    return std::array<KeyForms, 26>{{
        {"Up", x(72), x(72), x(141), x(152)},    {"Down", x(80), x(80), x(145), x(160)},
        {"Right", x(77), x(77), x(116), x(157)}, {"Left", x(75), x(75), x(115), x(155)},
        {"Home", x(71), x(71), x(119), x(151)},  {"End", x(79), x(79), x(117), x(159)},
        {"PgUp", x(73), x(73), x(132), x(153)},  {"PgDn", x(81), x(81), x(118), x(161)},
        {"Ins", x(82), x(82), x(146), x(162)},   {"Del", x(83), x(83), x(147), x(163)},
        {"F1", x(59), x(84), x(94), x(104)},     {"F2", x(60), x(85), x(95), x(105)},
        {"F3", x(61), x(86), x(96), x(106)},     {"F4", x(62), x(87), x(97), x(107)},
        {"F5", x(63), x(88), x(98), x(108)},     {"F6", x(64), x(89), x(99), x(109)},
        {"F7", x(65), x(90), x(100), x(110)},    {"F8", x(66), x(91), x(101), x(111)},
        {"F9", x(67), x(92), x(102), x(112)},    {"F10", x(68), x(93), x(103), x(113)},
        {"F11", x(133), x(135), x(137), x(139)}, {"F12", x(134), x(136), x(138), x(140)},
        {"Tab", c(9), x(15), c(9), x(165)},      {"Enter", c(13), c(13), c(13), x(28)},
        {"Backspace", c(8), c(8), c(8), x(14)},  {"Esc", c(27), c(27), c(27), x(1)},
    }};
}();
static_assert(key_table[static_cast<std::size_t>(KeyName::Esc)].name == "Esc");

constexpr const KeyForms& forms(KeyName name) {
    return key_table[static_cast<std::size_t>(name)];
}

// Alt with a key of the main block: the PC's code for a letter, a digit, - or =; nothing for
// the others (either case of a letter is the same key).
std::optional<Key> alt_key(char typed);

// Ctrl+@ (Ctrl+Space, Ctrl+2), which the PC reports as an extended key.
inline constexpr Key ctrl_at = Key::extended(3);

// A key's name: "F1", "Ctrl+Left", "Alt+X", "Shift+Tab", "Enter", "Ctrl+C", "Space", "a",
// "Break"; a code without a name as "Char 200" or "Scan 200".
std::string to_string(Key key);
// The key a name stands for (every name to_string gives; also Ctrl with any letter, and a
// name's modifier forms such as "Shift+Up"); nothing for a name no key has.
std::optional<Key> parse_key(std::string_view name);

// PC scan codes of the extended keys the console acts on.
namespace scan {
inline constexpr std::uint8_t shift_tab = forms(KeyName::Tab).shift.code;
inline constexpr std::uint8_t f1 = forms(KeyName::F1).plain.code;
inline constexpr std::uint8_t f10 = forms(KeyName::F10).plain.code;
inline constexpr std::uint8_t home = forms(KeyName::Home).plain.code;
inline constexpr std::uint8_t up = forms(KeyName::Up).plain.code;
inline constexpr std::uint8_t page_up = forms(KeyName::PgUp).plain.code;
inline constexpr std::uint8_t left = forms(KeyName::Left).plain.code;
inline constexpr std::uint8_t right = forms(KeyName::Right).plain.code;
inline constexpr std::uint8_t end = forms(KeyName::End).plain.code;
inline constexpr std::uint8_t down = forms(KeyName::Down).plain.code;
inline constexpr std::uint8_t page_down = forms(KeyName::PgDn).plain.code;
inline constexpr std::uint8_t insert = forms(KeyName::Ins).plain.code;
inline constexpr std::uint8_t del = forms(KeyName::Del).plain.code;
inline constexpr std::uint8_t ctrl_left = forms(KeyName::Left).ctrl.code;
inline constexpr std::uint8_t ctrl_right = forms(KeyName::Right).ctrl.code;
inline constexpr std::uint8_t ctrl_end = forms(KeyName::End).ctrl.code;
inline constexpr std::uint8_t ctrl_page_down = forms(KeyName::PgDn).ctrl.code;
inline constexpr std::uint8_t ctrl_home = forms(KeyName::Home).ctrl.code;
inline constexpr std::uint8_t ctrl_page_up = forms(KeyName::PgUp).ctrl.code;
inline constexpr std::uint8_t f11 = forms(KeyName::F11).plain.code;
inline constexpr std::uint8_t f12 = forms(KeyName::F12).plain.code;
} // namespace scan

} // namespace zorix
