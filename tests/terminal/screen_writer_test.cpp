/*
 * Runs the screen writer against a modelled terminal and compares the two cell by cell. A test
 * builds a Frame and passes it to show, which gets the bytes from written_on, feeds them to a Vt
 * and lets expect_shows compare the model with the frame. Display carries the last frame and
 * colours from one call to the next, so a new Display gets a full drawing and a used one gets only
 * differences. A Display and its Vt therefore have to start together, with the same size, and go
 * through the same frames in the same order. Small changes are checked as exact bytes, large ones
 * by a limit on their size.
 */
#include "terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "charset/cp437.h"
#include "support/pc_colours.h"
#include "vt_model.h"

namespace zorix {
namespace {

using testing::Vt;

// What a terminal keeps between frames, as the real one does: its abilities, its size, and
// what it shows as far as the screen writer knows (nothing: unknown).
struct Display {
    int rows = 25;
    int columns = 80;
    bool truecolor = false;
    std::optional<Frame> frame;
    // The colours left in force by the last output, kept apart from the frame because they can be
    // unknown while the cells are still known.
    std::optional<std::uint8_t> colours;
};

// The bytes that bring the display to `next`, which it then shows.
std::string written_on(Display& display, const Frame& next) {
    std::optional<ShownScreen> shown;
    // Colours are passed on only along with a frame; without one the writer is told that nothing
    // is known.
    if (display.frame) shown.emplace(ShownScreen{*display.frame, display.colours});
    std::string bytes;
    // The writer returns the colours it leaves in force, and the next call starts from them. The
    // frame is replaced only afterwards, since the old one is what `next` is compared with.
    display.colours =
        write_screen({display.truecolor}, {display.rows, display.columns}, shown, next, bytes);
    display.frame = next;
    return bytes;
}

// The colour a PC colour number shows as.
int shown_colour(int pc, bool truecolor) {
    // Uses the same encoding as Vt, so the numbers compare directly: PC blue, 1, is ANSI 4, while
    // brown in truecolor, 170;85;0, is 0x1000000 + 0xAA5500.
    return truecolor ? Vt::rgb_flag + static_cast<int>(testing::vga_palette[pc])
                     : testing::ansi_of_pc(pc);
}

// The terminal shows exactly `frame`, the border around it and the cursor.
void expect_shows(const Vt& vt, const Display& display, const Frame& frame) {
    EXPECT_EQ(vt.problems(), std::vector<std::string>{});
    // The screen is centred, and an odd row or column left over goes below or to the right: 40x133
    // puts 7 rows above and 8 below, 26 columns left and 27 right.
    const int top = (display.rows - 25) / 2;
    const int left = (display.columns - 80) / 2;
    int wrong = 0;
    std::string first;
    for (int row = 1; row <= display.rows; ++row) {
        for (int column = 1; column <= display.columns; ++column) {
            const Vt::Cell& got = vt.at(row, column);
            const int r = row - top, c = column - left;
            bool right;
            if (r >= 1 && r <= 25 && c >= 1 && c <= 80) {
                const ScreenCell& want = frame.at(r, c);
                // Foreground and blink have to match on blank cells too. Vt erases without blink,
                // so a blinking blank passes only if it was drawn as a space.
                right =
                    got.glyph == cp437_glyph(want.glyph) &&
                    got.foreground == shown_colour(want.attribute & 15, display.truecolor) &&
                    got.background == shown_colour((want.attribute >> 4) & 7, display.truecolor) &&
                    got.blink == ((want.attribute & 128) != 0);
            } else {
                // Only the background counts in the border, as a blank shows no foreground.
                right = got.glyph == " " &&
                        got.background == shown_colour(frame.border, display.truecolor);
            }
            // The increment runs for wrong cells only, so it both counts them and picks out the
            // first, giving one message instead of thousands.
            if (!right && wrong++ == 0) {
                first = "row " + std::to_string(row) + " column " + std::to_string(column) +
                        " shows '" + got.glyph + "' " + std::to_string(got.foreground) + "/" +
                        std::to_string(got.background);
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "first: " << first;
    // The position is checked for a hidden cursor as well, because later relative moves start from
    // it.
    EXPECT_EQ(vt.row(), top + frame.cursor_row);
    EXPECT_EQ(vt.column(), left + frame.cursor_column);
    EXPECT_EQ(vt.cursor_visible(), frame.cursor_shape != CursorShape::Hidden);
    if (frame.cursor_shape != CursorShape::Hidden) {
        // 4 is the steady underline and 2 the steady block, which stands for the half-height
        // shape.
        EXPECT_EQ(vt.cursor_style(), frame.cursor_shape == CursorShape::Underline ? 4 : 2);
    }
}

// Writes the characters as code page numbers and does not break lines, so callers keep the text
// within the 80 columns.
void print(Frame& frame, int row, int column, std::string_view text, std::uint8_t attribute) {
    for (char c : text)
        frame.at(row, column++) = {static_cast<std::uint8_t>(c), attribute};
}

// Sets the cells only; border and cursor stay as a new Frame has them, with the cursor at row 1,
// column 1.
Frame filled(std::uint8_t attribute) {
    Frame frame;
    frame.fill_rows(1, screen_rows, {32, attribute});
    return frame;
}

// A screen with every glyph, many colours, blinking, blank runs and a full last row.
Frame busy_frame() {
    Frame frame = filled(0x17);
    for (int code = 0; code < 256; ++code) {
        // The glyphs fill rows 1 to 3 and the first 16 columns of row 4. As 37 is odd, code * 37
        // cut to a byte takes each of the 256 attributes once; code 7 gives 259, which becomes 3.
        frame.at(1 + code / 80, 1 + code % 80) = {static_cast<std::uint8_t>(code),
                                                  static_cast<std::uint8_t>(code * 37)};
    }
    print(frame, 6, 20, "ENTER THE NUMBER OF COPIES", 0x1E);
    print(frame, 8, 1, "      blinking       ", 0x8C);
    // A full last row ends in the bottom right corner, where one character too many would scroll
    // the terminal.
    for (int column = 1; column <= 80; ++column)
        frame.at(25, column) = {219, 0x4F};
    frame.border = 3;
    frame.cursor_row = 12;
    frame.cursor_column = 30;
    frame.cursor_shape = CursorShape::Underline;
    return frame;
}

// Writes `frame` into `vt`, and checks what the terminal then shows.
std::string show(Display& display, Vt& vt, const Frame& frame) {
    const std::string bytes = written_on(display, frame);
    vt.apply(bytes);
    expect_shows(vt, display, frame);
    return bytes;
}

// Vt starts with cells that match no frame, so a cell the writer leaves out is found. The sizes
// cover no border, a border on all sides and, with 26x81, one only below and to the right.
TEST(ScreenWriter, FullScreenOnAnUnknownTerminal) {
    const struct {
        int rows, columns;
        bool truecolor;
    } sizes[] = {
        {25, 80, false}, {30, 100, false}, {25, 80, true}, {26, 81, false}, {40, 133, true}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
        Display display;
        display.rows = size.rows;
        display.columns = size.columns;
        display.truecolor = size.truecolor;
        Vt vt(size.rows, size.columns);
        const std::string bytes = show(display, vt, busy_frame());
        // Truecolor gets the higher limit because a single colour takes up to 16 characters, as in
        // 38;2;170;85;0, against two or three for an ANSI code.
        EXPECT_LT(bytes.size(), size.truecolor ? 12000u : 4000u);
        EXPECT_EQ(written_on(display, busy_frame()), ""); // nothing changed, nothing sent
    }
}

// Each case draws `entry` on a fresh terminal first, so the expected bytes start from its cursor
// at row 10, column 20 and its colours 0x07.
TEST(ScreenWriter, SmallChangesInExactBytes) {
    Frame entry = filled(0x07);
    entry.cursor_row = 10;
    entry.cursor_column = 20;
    entry.cursor_shape = CursorShape::Underline;

    Frame echoed = entry; // a typed character: the cell and the cursor one to the right
    echoed.at(10, 20).glyph = 'X';
    echoed.cursor_column = 21;

    Frame elsewhere = entry;
    elsewhere.at(3, 5) = {'Q', 0x1E};

    Frame recoloured = entry; // blinking bright white on red
    // 0xCF splits into blink (128), background 4, which is ANSI 1 and code 41, and foreground 15,
    // code 97. Two blanks are drawn from column 20, and two backspaces bring the cursor back.
    recoloured.at(10, 20).attribute = 0xCF;
    recoloured.at(10, 21).attribute = 0xCF;

    Frame erased = entry;
    // From column 20 a carriage return reaches column 1. Erasing 30 cells does not move the
    // cursor, so 19 columns forward lead back to 20.
    print(erased, 10, 1, std::string(30, ' '), 0x70);

    Frame wide = echoed; // a typed character on the terminal's last column
    // After X the cursor is in column 21, and 59 forward reach 80. Y leaves the terminal waiting
    // to wrap, so the move to row 11 has to be absolute.
    wide.at(10, 80).glyph = 'Y';
    wide.cursor_row = 11;
    wide.cursor_column = 1;

    Frame hidden = entry;
    hidden.cursor_shape = CursorShape::Hidden;

    const struct {
        const char* name;
        const Frame& next;
        int rows, columns;
        std::string bytes;
    } cases[] = {
        {"echo", echoed, 25, 80, "X"},
        {"echo in a larger terminal", echoed, 30, 100, "X"},
        {"a cell elsewhere", elsewhere, 25, 80, "\x1b[3;5H\x1b[93;44mQ\x1b[10;20H"},
        {"a colour change", recoloured, 25, 80, "\x1b[5;97;41m  \b\b"},
        {"a run of blanks erased", erased, 25, 80, "\r\x1b[30;47m\x1b[30X\x1b[19C"},
        {"the last column", wide, 25, 80, "X\x1b[59CY\x1b[11H"},
        {"the cursor hidden", hidden, 25, 80, "\x1b[?25l"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Display display;
        display.rows = c.rows;
        display.columns = c.columns;
        Vt vt(c.rows, c.columns);
        show(display, vt, entry);
        EXPECT_EQ(show(display, vt, c.next), c.bytes);
    }
}

// The style goes out before the cursor is made visible, so it appears in its new shape at once.
// Hiding sends no style, and an unchanged cursor sends nothing.
TEST(ScreenWriter, CursorShapeAndVisibilityOnlyWhenTheyChange) {
    const struct {
        CursorShape from, to;
        std::string bytes;
    } cases[] = {
        {CursorShape::Hidden, CursorShape::Underline, "\x1b[4 q\x1b[?25h"},
        {CursorShape::Hidden, CursorShape::LowerHalf, "\x1b[2 q\x1b[?25h"},
        {CursorShape::Underline, CursorShape::LowerHalf, "\x1b[2 q"},
        {CursorShape::LowerHalf, CursorShape::Underline, "\x1b[4 q"},
        {CursorShape::LowerHalf, CursorShape::Hidden, "\x1b[?25l"},
        {CursorShape::Underline, CursorShape::Underline, ""},
        {CursorShape::Hidden, CursorShape::Hidden, ""},
    };
    for (const auto& c : cases) {
        Display display;
        Vt vt(25, 80);
        Frame frame = filled(0x07);
        frame.cursor_shape = c.from;
        show(display, vt, frame);
        frame.cursor_shape = c.to;
        EXPECT_EQ(show(display, vt, frame), c.bytes);
    }
}

// Vt reports any scroll as a problem, so the shifted rows have to be rewritten in place. That must
// still cost less than drawing the result on an unknown terminal.
TEST(ScreenWriter, ScrollOfTheWindowStaysReasonable) {
    Frame before = filled(0x1F);
    for (int row = 1; row <= 24; ++row) {
        print(before, row, 3, "Line " + std::to_string(row) + " of the labels, some text", 0x1F);
    }
    print(before, 25, 1, "row 25 stays", 0x70);
    Frame after = before;
    // Reading from `before` keeps the copied rows apart from those already overwritten. Row 24 is
    // blanked afterwards and row 25 stays as it was.
    for (int row = 1; row < 24; ++row) {
        for (int column = 1; column <= 80; ++column) {
            after.at(row, column) = before.at(row + 1, column);
        }
    }
    print(after, 24, 1, std::string(80, ' '), 0x1F);

    Display display;
    Vt vt(25, 80);
    show(display, vt, before);
    const std::string scrolled = show(display, vt, after);
    Display fresh;
    EXPECT_LT(scrolled.size(), written_on(fresh, after).size());
}

TEST(ScreenWriter, BorderAroundTheScreen) {
    for (const int border : {1, 9, 14}) {
        Display display;
        display.rows = 30;
        display.columns = 100;
        Vt vt(30, 100);
        Frame frame = busy_frame();
        show(display, vt, frame);
        frame.border = static_cast<std::uint8_t>(border); // bright ones as bright backgrounds
        const std::string changed = show(display, vt, frame);
        // The border has 30 * 100 - 25 * 80 = 1000 cells, so even one byte per cell would break
        // the limit; it has to be erased in runs.
        EXPECT_LT(changed.size(), 500u);
    }
}

TEST(ScreenWriter, TruecolorSendsTheVgaPalette) {
    Display display;
    display.truecolor = true;
    Vt vt(25, 80);
    Frame frame = filled(0x07);
    show(display, vt, frame);
    frame.at(1, 1) = {'b', 0x16}; // brown on blue
    // Drawing the cell at row 1, column 1 moves the cursor to column 2, and the backspace returns
    // it.
    EXPECT_EQ(show(display, vt, frame), "\x1b[38;2;170;85;0;48;2;0;0;170mb\b");
}

TEST(ScreenWriter, NoControlByteFromAnyGlyph) {
    // Each glyph drawn alone, with the cursor resting elsewhere, on an 80-column terminal.
    Display display;
    Vt vt(25, 80);
    Frame frame = filled(0x07);
    show(display, vt, frame);
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        // Rows 5 to 24 and columns 1 to 80 are used. Codes 80 apart share a cell, so 80 replaces 0
        // at row 5, column 1.
        frame.at(5 + code % 20, 1 + code % 80).glyph = static_cast<std::uint8_t>(code);
        const std::string bytes = show(display, vt, frame);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Without the cast, the bytes of a multi-byte glyph could be negative and count as
            // below 32.
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte == 0x1B) {
                EXPECT_EQ(bytes[i + 1], '[');
            } else if (byte < 32 || byte == 127) {
                EXPECT_TRUE(byte == '\r' || byte == '\n' || byte == '\b') << int(byte);
            }
        }
    }
}

TEST(ScreenWriter, LastColumnsNeverWrapOrScroll) {
    Display display;
    Vt vt(25, 80);
    Frame frame = filled(0x07);
    show(display, vt, frame);
    const struct {
        // Two cells to change; the cursor then rests on the second. The pairs cover a move to the
        // next row, the bottom right corner, a step back from the last column and a cursor staying
        // in the corner.
        int row, column;
    } order[][2] = {
        {{12, 80}, {13, 1}}, {{25, 80}, {1, 1}}, {{24, 80}, {24, 79}}, {{25, 80}, {25, 80}}};
    for (const auto& pair : order) {
        for (const auto& at : pair)
            frame.at(at.row, at.column).glyph++;
        frame.cursor_row = pair[1].row;
        frame.cursor_column = pair[1].column;
        show(display, vt, frame);
    }
}

TEST(ScreenWriter, ColoursForgottenAloneAreSetAgain) {
    Display display;
    Vt vt(25, 80);
    Frame frame = filled(0x1E);
    show(display, vt, frame);
    display.colours.reset(); // another program wrote to the terminal meanwhile
    frame.at(3, 3).glyph = 'x';
    // The cells are still known, so only one is sent, but the colours start with a 0 that clears
    // whatever was in force. With known colours that 0 is absent.
    EXPECT_EQ(show(display, vt, frame), "\x1b[3;3H\x1b[0;93;44mx\x1b[H");
}

TEST(ScreenWriter, RandomChangesKeepTheTerminalExact) {
    const struct {
        int rows, columns;
        bool truecolor;
    } sizes[] = {{25, 80, false}, {31, 101, true}};
    for (const auto& size : sizes) {
        // The fixed seed repeats the same run with a given standard library, so a failing step can
        // be reached again.
        std::mt19937 random(7);
        const auto pick = [&](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        Display display;
        display.rows = size.rows;
        display.columns = size.columns;
        display.truecolor = size.truecolor;
        Vt vt(size.rows, size.columns);
        Frame frame = busy_frame();
        show(display, vt, frame);
        frame.clear_marks(); // from here on the frame marks the cells written, as the console's

        // The leading :: is needed, since plain `testing` here means zorix::testing. Stopping at
        // the first failure avoids reports from a terminal that is already wrong.
        for (int step = 0; step < 300 && !::testing::Test::HasFailure(); ++step) {
            SCOPED_TRACE(step);
            const std::uint8_t attribute = static_cast<std::uint8_t>(pick(0, 255));
            const int row = pick(1, 25);
            int column = pick(1, 80);
            // Changes a run of up to 12 cells, cut at column 80. About a third are blanks and a
            // quarter take the step's new attribute, which mixes erasable runs with text and
            // colour changes.
            for (int n = pick(1, 12); n > 0 && column <= 80; --n, ++column) {
                const bool blank = pick(0, 2) == 0;
                frame.at(row,
                         column) = {static_cast<std::uint8_t>(blank ? 32 : pick(0, 255)),
                                    pick(0, 3) == 0 ? attribute : frame.at(row, column).attribute};
            }
            if (pick(0, 20) == 0) frame.border = static_cast<std::uint8_t>(pick(0, 15));
            if (pick(0, 3) == 0) {
                frame.cursor_row = pick(1, 25);
                frame.cursor_column = pick(1, 80);
                // The cast relies on the cursor shapes being numbered 0 to 2.
                frame.cursor_shape = static_cast<CursorShape>(pick(0, 2));
            }
            show(display, vt, frame);
            // Cleared only after the frame is shown, so the marks of the next step cover just the
            // cells written in it.
            frame.clear_marks();
        }
    }
}

} // namespace
} // namespace zorix
