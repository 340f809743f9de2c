// Code page 437 and Unicode: the glyphs the terminal shows, and typed characters as codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zorix {

// The UTF-8 of the glyph for a code: 128-254 as Unicode's CP437 table, 1-31 and 127 the PC
// graphics (☺ ☻ ♥ ... ⌂), 0, 32 and 255 (the no-break space) a blank. Never a control character.
std::string_view cp437_glyph(std::uint8_t code);
// Whether the glyph of a code is that blank. Inline, as the renderer asks it of every changed
// cell.
constexpr bool cp437_blank(std::uint8_t code) {
    return code == 0 || code == ' ' || code == 255;
}
// The same glyph as one Unicode character.
char32_t cp437_unicode(std::uint8_t code);

// The code of a typed Unicode character, or nothing when code page 437 has none. ASCII maps to
// itself and U+00A0 to 255; the PC graphics of 1-31 and 127 do not map back (they are shown,
// never typed: a typed ♪ would otherwise act as Enter).
std::optional<std::uint8_t> cp437_code(char32_t character);

} // namespace zorix
