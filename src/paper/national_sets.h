// The national character sets of a 9-pin printer (ESC R n): each prints the characters of
// its language in place of 12 codes of ASCII, # $ @ [ \ ] ^ ` { | } ~.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "paper/printed_page.h"

namespace zorix::paper {

// USA, France, Germany, UK, Denmark I, Sweden, Italy, Spain I, Japan, Norway, Denmark II,
// Spain II, Latin America: ESC R 0 to 12.
inline constexpr int national_set_count = 13;

// The national sets' characters that code page 437 lacks, as the glyph codes from 256 on.
inline constexpr GlyphCode first_extra_glyph = 256;
inline constexpr std::array<std::string_view, 4> extra_characters{"¤", "¨", "Ø", "ø"};
inline constexpr std::size_t glyph_count = first_extra_glyph + extra_characters.size();

// The glyph that code `code` prints as in national set `set`.
GlyphCode national_glyph(int set, std::uint8_t code);

// A glyph's character in UTF-8, for the text of what was printed: code page 437's for codes
// below 256.
std::string_view glyph_text(GlyphCode glyph);

} // namespace zorix::paper
