// UTF-8 read strictly, a character at a time: no overlong forms, no surrogates, nothing beyond
// U+10FFFF; a continuation byte or 0xC0, 0xC1, 0xF5-0xFF never starts a character.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zorix {

// The character at `at` of `bytes`: the bytes it takes, and the character, or nothing when
// they are invalid (as far as the byte that broke it). A character the end of `bytes` cuts
// takes no byte yet, unless `at_end` says no more will come: then it is invalid.
struct Utf8Character {
    std::size_t used;
    std::optional<char32_t> character;
};
Utf8Character read_utf8(std::string_view bytes, std::size_t at, bool at_end);

} // namespace zorix
