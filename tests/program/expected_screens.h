// The screens that several tests meet, as tables of texts and colours.
#pragma once

#include <string>
#include <vector>

#include "screen_check.h"
#include "support/printer_test_stream.h"

namespace zorix::testing {

// Box and block characters by their code page 437 codes.
namespace cp {
// Bytes above 0x7F, which turn negative where plain char is signed; screen_check.cpp casts them to
// an unsigned glyph before it compares.
inline constexpr char dtl = '\xC9', dtr = '\xBB', dbl = '\xC8', dbr = '\xBC', dh = '\xCD',
                      dv = '\xBA';
inline constexpr char tl = '\xDA', tr = '\xBF', bl = '\xC0', br = '\xD9', h = '\xC4', v = '\xB3';
} // namespace cp

// A char added to a std::string joins as text, so the result is two columns wider than `inside`:
// run_of(44) gives a piece of 46.
inline std::string framed(char left, std::string inside, char right) {
    return left + inside + right;
}

// The menu screen before an answer is typed.
inline std::vector<Span> menu_screen() {
    using namespace cp;
    // The top border leaves a gap of four for the title: corner at column 17, 19 bars in 18 to 36,
    // \xB5 at 37, blanks in 38 to 41, where the second span then writes MENU.
    std::vector<Span> spans = {
        {6, 17, 1, 11,
         framed(dtl, run_of(19, dh) + '\xB5' + run_of(4) + '\xC6' + run_of(19, dh), dtr)},
        {6, 38, 15, 11, "MENU"},
    };
    // The box covers columns 17 to 62, so the black block at 63 forms the shadow just right of it;
    // the shadow on row 19 runs from 18 to 63.
    for (int row = 7; row <= 17; ++row) {
        spans.push_back({row, 17, 1, 11, framed(dv, run_of(44), dv)});
        spans.push_back({row, 63, 0, 1, "\xDB"});
    }
    spans.push_back({18, 17, 1, 11, framed(dbl, run_of(44, dh), dbr)});
    spans.push_back({18, 63, 0, 1, "\xDB"});
    spans.push_back({19, 18, 0, 1, run_of(46, '\xDF')});
    spans.push_back({8, 20, 0, 11, "0.  Printer Test"});
    spans.push_back({10, 20, 0, 11, "1.  Standard Characters"});
    spans.push_back({12, 20, 0, 11, "2.  Double High, Double Wide Characters"});
    spans.push_back({14, 20, 0, 11, "3.  Compressed Characters"});
    spans.push_back({16, 20, 0, 11, "4.  Envelope Address Label"});
    // Lies over the bottom border, so it has to come after that row's frame: where spans overlap,
    // the later one wins.
    spans.push_back({18, 23, 14, 4, "PRESS THE APPROPRIATE NUMBER KEY"});
    spans.push_back({20, 37, 15, 0, "[ ]"});
    return spans;
}

// The green header box of a job's first screen.
inline std::vector<Span> job_header(const std::string& title, int title_column,
                                    const std::string& figure) {
    using namespace cp;
    // Rows 3 and 4 are laid as whole box rows first, then partly covered by the title and the
    // figure. The sentence in row 4 ends at column 60 and its blanks make room for the figure at
    // 61. Foreground 31 is 16 + 15, bright white that blinks.
    return {
        {1, 15, 15, 2, framed(dtl, run_of(49, dh), dtr)},
        {2, 15, 15, 2, framed(dv, run_of(20) + "Z O R I X" + run_of(20), dv)},
        {3, 15, 15, 2, framed(dv, run_of(49), dv)},
        {3, title_column, 0, 2, title},
        {4, 15, 15, 2, framed(dv, " Maximum number of characters on each line is    ", dv)},
        {4, 61, 31, 4, figure},
        {5, 15, 15, 2, framed(dbl, run_of(49, dh), dbr)},
    };
}

inline const std::string standard_title = "S T A N D A R D    S I Z E    L E T T E R I N G";
inline const std::string double_size_title = "D O U B L E - S I Z E      L E T T E R I N G";
inline const std::string envelope_title = "E N V E L O P E    A D D R E S S    L A B E L";

// The confirmation box over a picture, with its default answer.
inline std::vector<Span> confirmation_box(int top_row) {
    using namespace cp;
    return {
        {top_row, 2, 15, 8, framed(dtl, run_of(21, dh), dtr)},
        {top_row + 1, 2, 15, 8, framed(dv, " THIS IS THE WAY THE ", dv)},
        {top_row + 2, 2, 15, 8, framed(dv, " LABELS WILL APPEAR. ", dv)},
        {top_row + 3, 2, 15, 8, framed(dv, "    IS THIS OK?      ", dv)},
        {top_row + 4, 2, 15, 8, framed(dbl, run_of(21, dh), dbr)},
        {top_row + 3, 18, 15, 4, "Y"},
    };
}

// The printer-ready box with its prompt and answer brackets.
inline std::vector<Span> printer_ready_box() {
    using namespace cp;
    // The order matters twice: the prompt covers the blanks of row 13 from column 32, and the last
    // span turns the cell between the brackets, column 41, red.
    return {
        {10, 28, 15, 1, framed(dtl, run_of(24, dh), dtr)},
        {11, 28, 15, 1, framed(dv, " - Ensure PRINTER is ON ", dv)},
        {12, 28, 15, 1, framed(dv, " - LABELS are ALIGNED   ", dv)},
        {13, 28, 15, 1, framed(dv, " -" + run_of(22), dv)},
        {14, 28, 15, 1, framed(dbl, run_of(24, dh), dbr)},
        {13, 32, 15, 4, "PRESS 'C' TO START"},
        {16, 40, 15, 1, "[ ]"},
        {16, 41, 15, 4, " "},
    };
}

// Spans joined in order.
inline std::vector<Span> operator+(std::vector<Span> first, const std::vector<Span>& second) {
    // Appending keeps the spans of `second` on top where both cover a cell, so swapping the
    // operands can change the expected screen.
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace zorix::testing

namespace zorix::testing {

inline const Span printer_test_title = {
    5, 12, 15, 1, "T H I S    I S    A    P R I N T E R    T E S T    O N L Y"};

} // namespace zorix::testing
