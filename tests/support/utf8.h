// UTF-8 for the tests: a character written, a character read, and the characters counted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zorix::testing {

// Appends the UTF-8 of `c`.
inline void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

inline constexpr char32_t invalid_character = 0xFFFFFFFF;

// Reads the character at `at` and moves past it; invalid_character, with `at` left where it
// was, when no valid character starts there (the end, a cut or overlong sequence, a byte that
// cannot start one, a surrogate or a value past U+10FFFF).
inline char32_t next_character(std::string_view text, std::size_t& at) {
    if (at >= text.size()) return invalid_character;
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80             ? 1
                       : (lead & 0xE0) == 0xC0 ? 2
                       : (lead & 0xF0) == 0xE0 ? 3
                       : (lead & 0xF8) == 0xF0 ? 4
                                               : 0;
    if (length == 0 || at + length > text.size()) return invalid_character;
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return invalid_character;
        value = value << 6 | (next & 0x3F);
    }
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return invalid_character;
    at += length;
    return value;
}

// The number of characters in `utf8`: its bytes that do not continue a character.
inline int character_count(std::string_view utf8) {
    int count = 0;
    for (unsigned char c : utf8)
        count += (c & 0xC0) != 0x80;
    return count;
}

} // namespace zorix::testing
