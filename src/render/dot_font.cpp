#include "render/dot_font.h"

#include <bit>

#include "paper/national_sets.h"
#include "render/glyph_table.h"
#include "render/glyphs/ascii.h"
#include "render/glyphs/box_and_blocks.h"
#include "render/glyphs/greek_and_maths.h"
#include "render/glyphs/latin.h"
#include "render/glyphs/national.h"
#include "render/glyphs/pc_symbols.h"

namespace zorix::render {

namespace {

constexpr std::array<DotMatrix, paper::glyph_count> upright_glyphs =
    read_glyph_tables({glyphs::pc_symbols, glyphs::ascii, glyphs::latin, glyphs::box_and_blocks,
                       glyphs::greek_and_maths, glyphs::national});

// How far italic moves each pin row to the right, in half-columns: about 11 degrees, leaning
// about the middle of a capital (pin 4).
constexpr std::array<int, dot_rows> italic_shift = {1, 1, 0, 0, 0, -1, -1, -1, -2};
// Room on both sides for the shift while the rows are moved.
constexpr int margin = 2;

// The glyph leant, then moved as a whole back into half-columns 0-10 where the lean took it
// out. A glyph too wide for that does not compile.
constexpr DotMatrix leaned(const DotMatrix& glyph) {
    std::array<std::uint32_t, dot_rows> moved{};
    std::uint32_t all = 0;
    for (int row = 0; row < dot_rows; ++row) {
        moved[row] = std::uint32_t(glyph.rows[row]) << (margin + italic_shift[row]);
        all |= moved[row];
    }
    if (all == 0) return glyph;
    const int lowest = std::countr_zero(all);
    const int highest = 31 - std::countl_zero(all);
    int back = margin;
    if (lowest < margin)
        back = lowest;
    else if (highest - margin >= glyph_columns)
        back = highest - (glyph_columns - 1);
    if (lowest < back || highest - back >= glyph_columns)
        throw "a glyph too wide to lean in its cell";
    DotMatrix result;
    for (int row = 0; row < dot_rows; ++row)
        result.rows[row] = std::uint16_t(moved[row] >> back);
    return result;
}

constexpr std::array<DotMatrix, paper::glyph_count> italic_glyphs = [] {
    std::array<DotMatrix, paper::glyph_count> glyphs = upright_glyphs;
    for (std::size_t code = 0; code < glyphs.size(); ++code)
        if (!is_box_or_block(paper::GlyphCode(code))) glyphs[code] = leaned(upright_glyphs[code]);
    return glyphs;
}();

} // namespace

const DotMatrix& glyph_dots(paper::GlyphCode code, bool italic) {
    return italic ? italic_glyphs[code] : upright_glyphs[code];
}

DotMatrix dots_of(const paper::UserGlyph& glyph) {
    DotMatrix dots;
    const int top = glyph.descender ? 1 : 0;
    for (int column = 0; column < int(glyph.columns.size()); ++column)
        for (int pin = 0; pin < 8; ++pin)
            if ((glyph.columns[column] >> (7 - pin)) & 1)
                dots.rows[top + pin] |= std::uint16_t(1u << column);
    return dots;
}

std::uint32_t struck_row(std::uint16_t row, bool wide) {
    std::uint32_t wanted = row;
    if (wide) {
        wanted = 0;
        for (int column = 0; column < dot_columns; ++column)
            if ((row >> column) & 1) wanted |= 5u << (2 * column);
        wanted &= (1u << (2 * dot_columns)) - 1;
    }
    std::uint32_t struck = 0;
    for (int column = 0; column < 2 * dot_columns; ++column) {
        const bool rested = column == 0 || !((struck >> (column - 1)) & 1);
        if (((wanted >> column) & 1) && rested) struck |= 1u << column;
    }
    return struck;
}

} // namespace zorix::render
