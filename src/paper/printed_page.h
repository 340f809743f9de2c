// What a 9-pin dot-matrix printer has put on paper: every character at the exact place the
// print head struck it, page by page. The interpreter fills it; the renderers draw it.
#pragma once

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

// One character as the head printed it.
struct PrintedCharacter {
    std::uint8_t code = 32;     // code page 437, as the printer's PC graphics table prints it
    int x = 0;                  // left edge of the cell, from the head's leftmost position
    int y = 0;                  // the top pin's row, from the top of the page
    int pitch = 72;             // width of the cell; double width doubles it
    bool bold = false;          // emphasized: a second pass, half a dot column to the right
    bool double_strike = false; // a second pass, one 1/216 inch lower
    bool italic = false;
    bool underline = false;
    friend bool operator==(const PrintedCharacter&, const PrintedCharacter&) = default;
};

// One page of the stock: the form length in vertical units, and what was printed on it in
// the order the head printed it. Blanks are not marks and are not listed, except when
// underlined. The top of form, y = 0, is where the top pin of the page's first line strikes.
struct Page {
    int length = default_form_length_y;
    std::vector<PrintedCharacter> characters;
};

} // namespace zorix::paper
