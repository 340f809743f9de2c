// The screen model: where printed texts land, colours, clearing, the cursor, the keyboard.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "console_fixture.h"

namespace zorix::testing {
namespace {

// A text of `length` bytes that shows where each of its bytes went.
std::string sample(int length) {
    // The letters repeat every 26 bytes, which does not divide 80, so a text wrapped over several
    // rows starts each of them differently: byte 80 is a 'c', not an 'a'. A row written in the
    // wrong place therefore shows.
    std::string text;
    for (int i = 0; i < length; ++i)
        text.push_back(static_cast<char>('a' + i % 26));
    return text;
}

// The expected rows are those after scrolling. Text that starts on row 24 and wraps once has
// `first_row` 23, because its beginning moved up with the rest.
struct Placement {
    const char* name;
    int row, column, length;
    // Whether the cursor stays behind the text or goes on to the start of the next row.
    PrintEnding ending;
    int first_row, first_column; // where the text's first byte lands
    int cursor_row, cursor_column;
    bool scrolled; // rows 1-24 moved up by one
};

class PlacementTest : public ConsoleTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(PlacementTest, TextLandsAndCursorFollows) {
    const Placement& p = GetParam();
    mark_rows();
    console.locate(p.row, p.column);
    const std::string text = sample(p.length);
    console.print_text(text, p.ending);

    // Follows the text cell by cell, independently of the console, going on at column 1 of the
    // next row after column 80.
    int row = p.first_row, column = p.first_column;
    for (char c : text) {
        ASSERT_EQ(console.cell(row, column).glyph, static_cast<unsigned char>(c))
            << "row " << row << " column " << column;
        if (++column > 80) ++row, column = 1;
    }
    // Column 81 is a real state: the row is full and the cursor has not wrapped yet. The wrap
    // waits for the next text or line end.
    EXPECT_EQ(console.cursor_row(), p.cursor_row);
    EXPECT_EQ(console.cursor_column(), p.cursor_column);
    // Row 10 holds no text in any case: its marker shows whether the window scrolled.
    EXPECT_EQ(console.cell(10, 1).glyph, p.scrolled ? 'K' : 'J');
    EXPECT_EQ(console.cell(25, 1).glyph, 'Y') << "row 25 never scrolls";
}

using enum PrintEnding;
// A text that does not fit in the rest of its row moves whole to the next one, unless it starts at
// column 1, where it wraps. "Farewell" would end at 22 + 77 - 1 = 98, so it starts on row 12; 40
// characters from column 41 end exactly at 80 and stay. Row 25 has no row below it: going on from
// there scrolls rows 1 to 24 and continues on row 24.
INSTANTIATE_TEST_SUITE_P(
    Console, PlacementTest,
    ::testing::Values(Placement{"FullRow", 1, 1, 80, StayOnLine, 1, 1, 1, 81, false},
                      Placement{"FullRowNewLine", 1, 1, 80, NewLine, 1, 1, 2, 1, false},
                      Placement{"OneMoreThanARow", 1, 1, 81, StayOnLine, 1, 1, 2, 2, false},
                      Placement{"LongTextAtColumnOneStays", 3, 1, 200, StayOnLine, 3, 1, 5, 41,
                                false},
                      Placement{"FitsRestOfRow", 5, 41, 40, StayOnLine, 5, 41, 5, 81, false},
                      Placement{"Farewell", 11, 22, 77, NewLine, 12, 1, 13, 1, false},
                      Placement{"Row25Fits", 25, 45, 34, StayOnLine, 25, 45, 25, 79, false},
                      Placement{"Row25DoesNotFit", 25, 50, 40, StayOnLine, 24, 1, 24, 41, true},
                      Placement{"Row24DoesNotFit", 24, 75, 10, StayOnLine, 24, 1, 24, 11, true},
                      Placement{"WrapPastRow24", 24, 1, 85, StayOnLine, 23, 1, 24, 6, true},
                      Placement{"NewLineOnRow24", 24, 5, 0, NewLine, 24, 5, 24, 1, true},
                      Placement{"NewLineOnRow25", 25, 5, 0, NewLine, 25, 5, 24, 1, true},
                      Placement{"EmptyText", 7, 30, 0, StayOnLine, 7, 30, 7, 30, false}),
    [](const auto& info) { return info.param.name; });

// The wrap still pending after a full row and the line end count as one step: the cursor goes to
// row 2, not 3.
TEST_F(ConsoleTest, EmptyNewLineAfterAFullRowAdvancesOneRow) {
    console.print_text(sample(80), PrintEnding::StayOnLine);
    console.print_text("", PrintEnding::NewLine);
    EXPECT_EQ(console.cursor_row(), 2);
    EXPECT_EQ(console.cursor_column(), 1);
}

TEST_F(ConsoleTest, EmptyTextAtColumn81ChangesNothing) {
    console.print_text(sample(80), PrintEnding::StayOnLine);
    // A copy of the whole frame. The column is also checked by itself below, since a shown frame
    // gives column 81 as 80 and so could not tell the two apart.
    const Frame before = console.frame();
    console.print_text("", PrintEnding::StayOnLine);
    EXPECT_EQ(console.frame(), before);
    EXPECT_EQ(console.cursor_column(), 81);
}

TEST_F(ConsoleTest, ThreeFullRowsFillRowsOneToThree) {
    mark_rows();
    console.locate(1, 1);
    // Each text finds the cursor at column 81 and starts on the next row, so full rows follow one
    // another with no blank row between. The last one leaves the cursor waiting on row 3.
    for (char c : {'x', 'y', 'z'})
        console.print_text(std::string(80, c), PrintEnding::StayOnLine);
    EXPECT_EQ(row(1), std::string(80, 'x'));
    EXPECT_EQ(row(2), std::string(80, 'y'));
    EXPECT_EQ(row(3), std::string(80, 'z'));
    EXPECT_EQ(row(4, 1, 1), "D");
    EXPECT_EQ(console.cursor_row(), 3);
    EXPECT_EQ(console.cursor_column(), 81);
}

// Codes below 32 take up a cell each and have no effect on the cursor or the screen beyond that,
// so three of them leave the cursor at column 4.
TEST_F(ConsoleTest, ControlCodesAreWrittenAsGlyphs) {
    console.print_text("\x01\x04\x1a", PrintEnding::StayOnLine);
    EXPECT_EQ(row(1, 1, 3), "\x01\x04\x1a");
    EXPECT_EQ(console.cursor_column(), 4);
}

TEST_F(ConsoleTest, ScrollBlanksRow24InTheCurrentAttribute) {
    mark_rows();
    // Set after the rows were marked, so only cells blanked by the scroll can have the new
    // attribute, 1 * 16 + 14 = 0x1E.
    console.set_colour(14, 1);
    console.locate(24, 1);
    console.print_text("", PrintEnding::NewLine);
    EXPECT_EQ(row(1, 1, 1), "B");
    EXPECT_EQ(row(24), std::string(80, ' '));
    EXPECT_EQ(console.cell(24, 80).attribute, 0x1E);
    // The marker of row 24 has moved up by one, and the blank row came in below it.
    EXPECT_EQ(console.cell(23, 1).glyph, 'X');
}

// The attribute is background * 16 + foreground, with two twists. A foreground from 16 up adds 128
// and uses the rest: 31 on 4 is 128 + 64 + 15 = 207. Only the low three bits of the background
// count, so 8 acts as 0 and 15 as 7, which gives 112 with foreground 0.
struct Colours {
    int foreground, background;
    std::uint8_t attribute;
};

class AttributeTest : public ConsoleTest, public ::testing::WithParamInterface<Colours> {};

TEST_P(AttributeTest, NewTextTakesTheAttributeOfTheColours) {
    const auto [foreground, background, attribute] = GetParam();
    // Takes columns 1 to 3, so "new" begins at column 4; the checks below read one cell of each.
    console.print_text("old", PrintEnding::StayOnLine);
    console.set_colour(foreground, background);
    console.print_text("new", PrintEnding::StayOnLine);
    EXPECT_EQ(console.attribute(), attribute);
    EXPECT_EQ(console.cell(1, 4).attribute, attribute);
    EXPECT_EQ(console.cell(1, 1).attribute, 7) << "cells already written keep their colours";
}

INSTANTIATE_TEST_SUITE_P(Console, AttributeTest,
                         ::testing::Values(Colours{31, 4, 207}, Colours{15, 8, 15},
                                           Colours{0, 15, 112}, Colours{28, 0, 140},
                                           Colours{7, 0, 7}));

TEST_F(ConsoleTest, ClearScreenBlanksAllRowsAndKeepsTheBorder) {
    mark_rows();
    console.set_colour(14, 0, 3);
    // Leaves the border argument out, which must keep the 3 set by the call before.
    console.set_colour(15, 1);
    console.locate(12, 40);
    console.clear_screen();
    // Row 25 is included, although scrolling leaves it alone. The expected cell is a blank in 1 *
    // 16 + 15 = 0x1F.
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            ASSERT_EQ(console.cell(r, c), (ScreenCell{32, 0x1F}));
    EXPECT_EQ(console.cursor_row(), 1);
    EXPECT_EQ(console.cursor_column(), 1);
    EXPECT_EQ(console.border(), 3);
    EXPECT_EQ(console.frame().border, 3);
}

TEST_F(ConsoleTest, LocateToTheLastCellIsAccepted) {
    console.locate(25, 80);
    EXPECT_EQ(console.cursor_row(), 25);
    EXPECT_EQ(console.cursor_column(), 80);
}

// `call` is a plain function pointer, so the lambdas in the table can capture nothing and get the
// console as their argument.
struct BadCall {
    const char* name;
    void (*call)(TextConsole&);
};

class IllegalFunctionCallTest : public ConsoleTest,
                                public ::testing::WithParamInterface<BadCall> {};

TEST_P(IllegalFunctionCallTest, EndsWithTheReport) {
    // Valid values that differ from those in the bad calls. The checks at the end show that a
    // refused call changes none of them, even when only one argument is wrong, as in "Border16".
    console.set_colour(14, 1, 2);
    console.locate(10, 30);
    arrive("x");
    const ProgramEnd end = end_of([&] { GetParam().call(console); });
    EXPECT_EQ(end.status, 5);
    EXPECT_TRUE(end.message.starts_with("Illegal function call in module ZORIX407 at address "))
        << end.message;
    // From row 10 the report goes to row 11 and the prompt to row 13, with one row between.
    EXPECT_EQ(row(11, 1, static_cast<int>(end.message.size())), end.message);
    EXPECT_EQ(row(13, 1, 31), "Hit any key to return to system");
    EXPECT_EQ(console.foreground(), 14) << "the colours stay as they were";
    EXPECT_EQ(console.background(), 1);
    EXPECT_EQ(console.border(), 2);
}

// Each value lies just outside its range: foreground 0 to 31, background and border 0 to 15, rows
// 1 to 25, columns 1 to 80.
INSTANTIATE_TEST_SUITE_P(
    Console, IllegalFunctionCallTest,
    ::testing::Values(BadCall{"Foreground32", [](TextConsole& c) { c.set_colour(32, 0); }},
                      BadCall{"ForegroundNegative", [](TextConsole& c) { c.set_colour(-1, 0); }},
                      BadCall{"Background16", [](TextConsole& c) { c.set_colour(15, 16); }},
                      BadCall{"Border16", [](TextConsole& c) { c.set_colour(15, 1, 16); }},
                      BadCall{"Row0", [](TextConsole& c) { c.locate(0, 1); }},
                      BadCall{"Row26", [](TextConsole& c) { c.locate(26, 1); }},
                      BadCall{"Column0", [](TextConsole& c) { c.locate(1, 0); }},
                      BadCall{"Column81", [](TextConsole& c) { c.locate(1, 81); }}),
    [](const auto& info) { return info.param.name; });

TEST_F(ConsoleTest, ReportNamesTheCallersPlace) {
    // One arrival for each ending. Two keys in a single arrival would not do, because the second
    // closing wait throws away what is already waiting.
    arrive("x");
    arrive("x");
    // This call and the next are identical but must stay on separate lines, since the address in
    // the report depends on the line.
    const auto first = end_of([&] { console.locate(0, 0); });
    const auto again = end_of([&] { console.locate(0, 0); });
    arrive("x");
    const auto other = end_of([&] { console.set_colour(99, 0); });
    EXPECT_NE(first.message, again.message) << "two calls on different lines";
    // The last four digits differ with the line. The four before the colon, which start nine
    // characters from the end, stay the same within a file.
    EXPECT_NE(first.message.substr(first.message.size() - 4),
              other.message.substr(other.message.size() - 4));
    EXPECT_EQ(first.message.substr(first.message.size() - 9, 4),
              other.message.substr(other.message.size() - 9, 4))
        << "the same file";
}

// `result` is a `std::string` because keys without a character give two bytes, a NUL and a key
// code. Those rows pass the length 2, as the text would otherwise end at the NUL.
struct Poll {
    const char* script;
    std::string result;
};

class PollKeyTest : public ConsoleTest, public ::testing::WithParamInterface<Poll> {};

TEST_P(PollKeyTest, ReturnsTheOldestKey) {
    arrive(GetParam().script);
    // Needed first: `poll_key` does not fetch input from the terminal by itself, so without the
    // wait every row would give an empty string.
    console.wait_for_key();
    EXPECT_EQ(console.poll_key(), GetParam().result);
}

// A break key gives no text and does not hold up the keys behind it: after two of them, the poll
// returns "b".
INSTANTIATE_TEST_SUITE_P(Console, PollKeyTest,
                         ::testing::Values(Poll{"{Up}", std::string("\0\x48", 2)},
                                           Poll{"{F12}", std::string("\0\x86", 2)},
                                           Poll{"{Enter}", "\r"}, Poll{"{Ctrl+C}", "\x03"},
                                           Poll{"a", "a"}, Poll{"{Break}", ""},
                                           Poll{"{Break}{Break}b", "b"}));

TEST_F(ConsoleTest, PollKeyNeverWaits) {
    arrive("a");
    // "a" is scripted but arrives only during a wait, so the poll finds nothing and takes no key.
    EXPECT_EQ(console.poll_key(), "");
    EXPECT_EQ(terminal.keys_taken, 0u);
    EXPECT_TRUE(terminal.frames.empty()) << "nothing is shown without a wait";
}

TEST_F(ConsoleTest, WaitForKeyShowsTheScreenAndLeavesTheKey) {
    int hook_runs = 0;
    console.set_before_wait([&] { ++hook_runs; });
    console.print_text("TITLE", PrintEnding::StayOnLine);
    arrive("ab");
    console.wait_for_key();
    console.wait_for_key(); // a key waits already: no second wait
    // The hook and the frame belong to an actual wait, so the second call, which returns at once,
    // adds neither.
    EXPECT_EQ(hook_runs, 1);
    ASSERT_EQ(terminal.frames.size(), 1u);
    EXPECT_EQ(row_text(terminal.frames[0], 1, 1, 5), "TITLE");
    EXPECT_EQ(terminal.frames[0].cursor_shape, CursorShape::Hidden);
    // Both keys came in with the one wait and are read in the order typed; then the queue is
    // empty.
    EXPECT_EQ(console.poll_key(), "a");
    EXPECT_EQ(console.poll_key(), "b");
    EXPECT_EQ(console.poll_key(), "");
}

TEST_F(ConsoleTest, PauseShowsTheScreenFirst) {
    int hook_runs = 0;
    console.set_before_wait([&] { ++hook_runs; });
    // A full row leaves the cursor at column 81, which does not exist on the screen; the shown
    // frame must bring it back to 80.
    console.print_text(sample(80), PrintEnding::StayOnLine);
    console.pause(std::chrono::milliseconds(1000));
    EXPECT_EQ(hook_runs, 1);
    ASSERT_EQ(terminal.frames.size(), 1u);
    EXPECT_EQ(terminal.frames[0].cursor_column, 80) << "column 81 shows as 80";
    ASSERT_EQ(terminal.pauses.size(), 1u);
    EXPECT_EQ(terminal.pauses[0], std::chrono::milliseconds(1000));
}

// Writing marks what was written, each row with the columns from the first to the last written,
// and a record that takes the changes becomes the frame: the terminal compares and copies only
// those cells.
TEST(Frame, MarksTheCellsWrittenAndTheRecordTakesThem) {
    Frame frame;
    frame.fill_rows(1, screen_rows, ScreenCell{'.', 7});
    // Filling the rows marked them, so the marks are dropped to leave only the writes below.
    frame.clear_marks();
    // Copied before the writes: `take_changes` brings over just the marked cells, so the two must
    // agree everywhere else beforehand.
    Frame record = frame;
    frame.at(3, 10) = ScreenCell{'A', 7};
    // Written to the left of the cell before it. The row keeps one range, so it becomes 5 to 10
    // and takes in the untouched cells between.
    frame.at(3, 5) = ScreenCell{'B', 7};
    // Writes through this pointer cannot be noticed by the frame, so the run must be marked from
    // its start and count: columns 20 to 23.
    ScreenCell* run = frame.cells(7, 20, 4);
    for (char c : std::string("four"))
        *run++ = ScreenCell{static_cast<std::uint8_t>(c), 0x1F};
    // Scrolling changes both rows over their full width, so the single cell written next on row 12
    // adds nothing to its range.
    frame.scroll_up(11, 12, ScreenCell{' ', 7});
    frame.at(12, 80) = ScreenCell{'C', 7};

    using Mark = std::array<int, 3>; // row, first column, last column
    std::vector<Mark> marks;
    frame.for_each_change([&](int row, int first, int last) {
        marks.push_back({row, first, last});
    });
    EXPECT_EQ(marks, (std::vector<Mark>{{3, 5, 10}, {7, 20, 23}, {11, 1, 80}, {12, 1, 80}}));
    record.take_changes(frame);
    // Would fail if a changed cell had been left unmarked, as the record would still hold the old
    // one.
    EXPECT_EQ(record, frame);

    frame.clear_marks();
    marks.clear();
    frame.for_each_change([&](int row, int first, int last) {
        marks.push_back({row, first, last});
    });
    EXPECT_TRUE(marks.empty());
}

} // namespace
} // namespace zorix::testing
