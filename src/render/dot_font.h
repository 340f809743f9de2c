// The characters of code page 437, and the national sets' characters it lacks, as the print
// head's dots: a 9-pin font of ZORIX's own, kept as text in glyphs/ (one table for each group
// of codes) and read at compile time.
//
// A cell is 12 half-columns wide and 9 pins tall. Capitals and digits stand on pins 1-7,
// small letters end on pin 7, descenders reach pins 8 and 9. A pin needs a half-column's
// rest between two dots, so no glyph has dots in neighbouring half-columns, and none uses the
// last half-column: the next cell's first one may then always be printed. No column of a
// character but a box-drawing or block one fires both pin 1 and pin 9.
#pragma once

#include <array>
#include <cstdint>

#include "paper/printed_page.h"

namespace zorix::render {

inline constexpr int dot_rows = 9;
inline constexpr int dot_columns = paper::dot_columns_per_cell;
// The half-columns a glyph's dots may use: 0 to 10.
inline constexpr int glyph_columns = dot_columns - 1;

// One character's dots: bit c of row r is the dot of half-column c (from the left) on pin r
// (from the top).
struct DotMatrix {
    std::array<std::uint16_t, dot_rows> rows{};
    constexpr bool has(int row, int column) const { return (rows[row] >> column) & 1; }
    friend constexpr bool operator==(const DotMatrix&, const DotMatrix&) = default;
};

// The box-drawing and block characters, 176-223: they fill their cells to the edges so that
// they join their neighbours, and the printer prints them upright in italic.
constexpr bool is_box_or_block(paper::GlyphCode code) {
    return code >= 176 && code <= 223;
}

// The places a pin strikes in one row of a character, bit c for place c, 1/120 inch apart at
// 10 cpi. A pin needs a place's rest between two strikes, so of two neighbours the right one
// is left out (an underline is every other dot). A wide cell (double width) has 24 places,
// two for each half-column: it strikes each dot at its half-column's first place and again
// one half-column (two places) to the right, where the font always leaves a rest, so that a
// double-width stroke is as dense as a normal one.
std::uint32_t struck_row(std::uint16_t row, bool wide);

// The dots of a glyph, upright or in the printer's italic: each row of the upright glyph
// moved right by its place above the middle of a capital.
const DotMatrix& glyph_dots(paper::GlyphCode code, bool italic);

// The dots of a user-defined character: its 11 columns on pins 1-8, or 2-9.
DotMatrix dots_of(const paper::UserGlyph& glyph);

} // namespace zorix::render
