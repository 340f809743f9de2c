// What a 9-pin dot-matrix printer has put on paper: every character and every column of a bit
// image at the exact place the print head struck it, page by page. The interpreter fills it; the
// renderers draw it.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <vector>

namespace zorix::paper {

// Horizontal places in 1/720 inch, so that every pitch of the printer is a whole number of
// units (10 cpi is 72, 12 cpi 60, 15 cpi 48, condensed 42 and 36); vertical places in
// 1/216 inch, the printer's finest paper feed.
inline constexpr int units_per_inch_x = 720;
inline constexpr int units_per_inch_y = 216;

// The printable line: 8 inches from the head's leftmost position.
inline constexpr int line_length_x = 8 * units_per_inch_x;
// The pins of the head are 1/72 inch apart: 3 vertical units.
inline constexpr int pin_spacing_y = units_per_inch_y / 72;
// Lines 1/6 inch apart and forms 11 inches long, until the commands change them.
inline constexpr int default_line_spacing_y = units_per_inch_y / 6;
inline constexpr int default_form_length_y = 11 * units_per_inch_y;
// Every character cell is 12 dot columns wide, whatever its pitch (the dots of a condensed
// character stand closer, those of a double-width one further apart).
inline constexpr int dot_columns_per_cell = 12;

// The character a glyph shows: 0-255 as code page 437 (a code below 32 only where a national
// character set puts the PC's own character there, § at 21), from 256 on the national sets'
// characters that code page 437 lacks (paper/national_sets.h).
using GlyphCode = std::uint16_t;

inline constexpr int no_user_glyph = -1;

// One character as the head printed it.
struct PrintedCharacter {
    GlyphCode code = 32;        // what it shows, and its text
    int x = 0;                  // left edge of the cell, from the head's leftmost position
    int y = 0;                  // the top pin's row, from the top of the page
    int pitch = 72;             // width of the cell; double width doubles it
    bool bold = false;          // emphasized: a second pass, half a dot column to the right
    bool double_strike = false; // a second pass, one 1/216 inch lower
    bool italic = false;
    bool underline = false;
    bool double_height = false; // every pin row struck twice, down from the line's top pin
    // A user-defined character: its dots are the page's user_glyphs[user_glyph], its text
    // the code.
    int user_glyph = no_user_glyph;
    friend bool operator==(const PrintedCharacter&, const PrintedCharacter&) = default;
};

// The pins a column of a bit image fires: bit 0 is pin 1 (the top) and bit 8 pin 9.
using PinColumn = std::uint16_t;

// One column of a bit image as the head struck it; columns that fire no pin are not listed.
struct ImageColumn {
    int x = 0;      // where the head fired, from its leftmost position
    int y = 0;      // the top pin's row, from the top of the page
    int width = 12; // the image's step from column to column: 12 at 60 dpi, 3 at 240
    PinColumn pins = 0;
    friend bool operator==(const ImageColumn&, const ImageColumn&) = default;
};

// A user-defined character as the printer holds it: 11 dot columns of 8 pins, bit 7 the
// highest, on pins 1-8, or on pins 2-9 for a descender.
struct UserGlyph {
    std::array<std::uint8_t, 11> columns{};
    bool descender = false;
    friend auto operator<=>(const UserGlyph&, const UserGlyph&) = default;
};

// One page of the stock: the form length in vertical units, and what was printed on it in
// the order the head printed it, line by line. Blanks are not marks and are not listed,
// except when underlined. The top of form, y = 0, is where the top pin of the page's first
// line strikes.
struct Page {
    int length = default_form_length_y;
    std::vector<PrintedCharacter> characters;
    std::vector<ImageColumn> columns;
    // The user-defined characters printed on the page, each once.
    std::vector<UserGlyph> user_glyphs;
};

} // namespace zorix::paper
