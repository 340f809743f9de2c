// Code page 437 and Unicode: the glyphs the terminal shows, and typed characters as codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zorix {

// The UTF-8 of the glyph for a code: 128-255 as Unicode's CP437 table, 1-31 and 127 the PC
// graphics (☺ ☻ ♥ ... ⌂), 0 and 32 a blank. Never a control character.
std::string_view cp437_glyph(std::uint8_t code);

// The code of a typed Unicode character, or nothing when code page 437 has none.
std::optional<std::uint8_t> cp437_code(char32_t character);

} // namespace zorix
