/*
 * Converts keys to printed names and back, and typed characters to their Alt codes. Both
 * directions search the same two tables, the named keys and the Alt rows, so a name that to_string
 * produces leads parse_key back to the same key. Codes that neither table covers are written as
 * plain numbers.
 */
#include "console/key.h"

#include <charconv>

namespace zorix {

namespace {

// The main block's keys that have a PC code with Alt: each row's codes run on from its first.
struct AltRow {
    std::string_view keys;
    std::uint8_t first_code;
};
constexpr AltRow alt_rows[] = {
    {"1234567890-=", 120}, {"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};

// The four forms of a named key, in the order of their names' prefixes.
constexpr std::string_view modifier_prefixes[] = {"", "Shift+", "Ctrl+", "Alt+"};
// The order must match modifier_prefixes, because callers use one index for both arrays.
std::array<Key, 4> forms_in_order(const KeyForms& key) {
    return {key.plain, key.shift, key.ctrl, key.alt};
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The named keys are searched first, so code 9 is "Tab" and not "Ctrl+I".
std::string character_name(std::uint8_t code) {
    for (const KeyForms& key : key_table)
        if (key.plain == Key::character(code)) return std::string(key.name);
    if (code == ' ') return "Space";
    if (code > ' ' && code < 127) return std::string(1, static_cast<char>(code));
    // Adding '@' turns a control code into its letter: 3 gives 'C'.
    if (code >= 1 && code < ' ') return "Ctrl+" + std::string(1, static_cast<char>('@' + code));
    return "Char " + std::to_string(code);
}

std::string extended_name(std::uint8_t code) {
    const Key key = Key::extended(code);
    for (const KeyForms& named : key_table) {
        // Plain is compared before the modifiers, so code 72, shared by Up and Shift+Up, is named
        // "Up".
        const auto forms = forms_in_order(named);
        for (std::size_t m = 0; m < forms.size(); ++m)
            if (forms[m] == key) return std::string(modifier_prefixes[m]) + std::string(named.name);
    }
    for (const AltRow& row : alt_rows)
        if (code >= row.first_code && code < row.first_code + row.keys.size())
            return "Alt+" + std::string(1, upper(row.keys[code - row.first_code]));
    if (key == ctrl_at) return "Ctrl+@";
    return "Scan " + std::to_string(code);
}

// The code in "Char 200" or "Scan 200".
std::optional<std::uint8_t> code_after(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    name.remove_prefix(prefix.size());
    // The digits must fill the rest of the name and stay within a byte: "Char 256", "Char 2x" and
    // "Char " all give nothing.
    unsigned value = 256;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (error != std::errc() || end != name.data() + name.size() || value > 255)
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

} // namespace

std::optional<Key> alt_key(char typed) {
    for (const AltRow& row : alt_rows) {
        const auto at = row.keys.find(lower(typed));
        // The position in the row is the offset from its first code: 'E' is found as 'e' at 2,
        // giving 16 + 2 = 18.
        if (at != std::string_view::npos) return Key::extended(row.first_code + at);
    }
    return std::nullopt;
}

std::string to_string(Key key) {
    switch (key.kind) {
    case Key::Kind::Character:
        return character_name(key.code);
    case Key::Kind::Extended:
        return extended_name(key.code);
    case Key::Kind::Break:
        break;
    }
    return "Break";
}

std::optional<Key> parse_key(std::string_view name) {
    if (name == "Break") return Key::ctrl_break();
    if (name == "Space") return Key::character(' ');
    if (name.size() == 1) return Key::character(static_cast<std::uint8_t>(name[0]));
    if (const auto code = code_after(name, "Char ")) return Key::character(*code);
    if (const auto code = code_after(name, "Scan ")) return Key::extended(*code);
    // The empty prefix fits every name, so a failed plain match has to go on to the next prefix:
    // "Shift+F1" is found on the second pass, as "F1" with index 1.
    for (std::size_t m = 0; m < std::size(modifier_prefixes); ++m) {
        if (!name.starts_with(modifier_prefixes[m])) continue;
        const std::string_view rest = name.substr(modifier_prefixes[m].size());
        for (const KeyForms& named : key_table)
            if (named.name == rest) return forms_in_order(named)[m];
    }
    if (name.size() == 6 && name.starts_with("Ctrl+")) {
        const char c = upper(name[5]);
        // This one is an extended key, so it can't come from the subtraction below, which yields
        // characters 1 to 31.
        if (c == '@') return ctrl_at;
        if (c > '@' && c <= '_') return Key::character(static_cast<std::uint8_t>(c - '@'));
    }
    if (name.size() == 5 && name.starts_with("Alt+")) return alt_key(name[4]);
    return std::nullopt;
}

} // namespace zorix
