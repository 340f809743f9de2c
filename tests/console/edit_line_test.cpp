// Entries on the screen: the echo of the editor's changes, long entries that wrap and
// scroll, character keys waiting together, the function-key line.
#include <gtest/gtest.h>

#include <string>

#include "console_fixture.h"

namespace zorix::testing {
namespace {

// Runs one entry from start to end and keeps both its text and the last screen before Enter, which
// the tests compare.
struct EditorTest : ConsoleTest {
    std::string text;
    Frame at_enter; // the screen while the entry waited for the final Enter

    // Types `script` as one arrival at (row, column), then Enter as the next.
    void edit(std::string_view script, int row = 5, int column = 1) {
        // The script and Enter are separate arrivals, so the console has to wait between them and
        // that wait leaves a frame. An empty script adds no arrival, and Enter is then the first
        // key.
        console.locate(row, column);
        arrive(script);
        arrive("{Enter}");
        text = console.read_line();
        // Keys are numbered from 0, so the last key taken, the Enter, is number keys_taken - 1.
        // This can be read only after read_line has returned.
        at_enter = terminal.frame_before_key(terminal.keys_taken - 1);
    }
};

// The screen while the entry waits for Enter: the editor's text from the entry's start,
// blanks where it was longer, the cursor on the edit position in the shape of the mode.
struct EchoCase {
    const char* name;
    // Plain characters are typed as they are; a name in braces is one key.
    const char* script;
    std::string text;
    // Counted from 1, so it is the edit position plus 1: after "abc" it is 4.
    int cursor_column; // the entry starts in column 1
    CursorShape shape = CursorShape::Underline;
    int beeps = 0;
};

class EchoTest : public EditorTest, public ::testing::WithParamInterface<EchoCase> {};

// Works from the frame before Enter, because read_line has moved on and hidden the cursor by the
// time it returns.
TEST_P(EchoTest, ShowsTheTextAndTheEditPosition) {
    const EchoCase& c = GetParam();
    edit(c.script);
    EXPECT_EQ(text, c.text);
    std::string shown = c.text;
    // The padding to 40 columns makes leftovers of a longer text fail: after "abc{Esc}" all 40
    // must be blank.
    shown.resize(40, ' ');
    EXPECT_EQ(row_text(at_enter, 5, 1, 40), shown) << "the screen shows the text, nothing else";
    EXPECT_EQ(std::pair(at_enter.cursor_row, at_enter.cursor_column),
              std::pair(5, c.cursor_column));
    EXPECT_EQ(at_enter.cursor_shape, c.shape);
    EXPECT_EQ(terminal.beeps, c.beeps);
    EXPECT_EQ(console.cursor_shape(), CursorShape::Hidden);
}

using enum CursorShape;
// In the Tab case 3 letters, 5 blanks and x make 9 characters, so the cursor is in column 10.
// Overwrite goes back two places to column 2, replaces b and rests in column 3. EraseToEnd steps
// back over "ld" before cutting, which leaves 9 characters.
INSTANTIATE_TEST_SUITE_P(
    Console, EchoTest,
    ::testing::Values(EchoCase{"Typing", "abc", "abc", 4}, EchoCase{"Nothing", "", "", 1},
                      EchoCase{"Overwrite", "abc{Left}{Left}X", "aXc", 3},
                      EchoCase{"Insert", "abc{Home}{Ins}X", "Xabc", 2, LowerHalf},
                      EchoCase{"Backspace", "abc{Left}{Backspace}", "ac", 2},
                      EchoCase{"Delete", "abc{Home}{Del}", "bc", 1},
                      EchoCase{"Tab", "abc{Tab}x", "abc     x", 10},
                      EchoCase{"Esc", "abc{Esc}", "", 1},
                      EchoCase{"EraseToEnd", "hello world{Left}{Left}{Ctrl+E}", "hello wor", 10},
                      EchoCase{"WordLeft", "hello world{Ctrl+Left}", "hello world", 7},
                      EchoCase{"UpBeepsOnly", "ab{Up}", "ab", 3, Underline, 1}),
    [](const auto& info) { return info.param.name; });

// The printed default is not part of the entry, so Enter alone returns an empty text and leaves it
// on the screen. Typing "ab" covers D and E, and Esc then blanks just those two cells.
TEST_F(EditorTest, ADefaultAnswerOnScreenIsOnlyAPicture) {
    console.locate(5, 1);
    console.print_text("DEFAULT", PrintEnding::StayOnLine);
    edit("");
    EXPECT_EQ(text, "");
    EXPECT_EQ(row(5, 1, 7), "DEFAULT");
    edit("ab{Esc}");
    EXPECT_EQ(row(5, 1, 7), "  FAULT") << "Esc blanks only what the entry held";
}

// The attribute holds the background in its high half: 4 * 16 + 15 is 0x4F. The line advance goes
// to column 1 although the entry began in column 30.
TEST_F(EditorTest, EnterLeavesTheCursorOnTheEntryRowAndReadLineAdvances) {
    console.set_colour(15, 4);
    edit("abc", 7, 30);
    EXPECT_EQ(row(7, 30, 32), "abc");
    EXPECT_EQ(console.cell(7, 30).attribute, 0x4F);
    EXPECT_EQ(console.cursor_row(), 8);
    EXPECT_EQ(console.cursor_column(), 1);
}

// Eleven keys waiting together are drawn in one step. The two frames are the one before the first
// letter, still blank, and the one before Enter.
TEST_F(EditorTest, FastTypingIsShownOnce) {
    edit("hello world");
    EXPECT_EQ(terminal.frames.size(), 2u) << "one frame at each wait";
    EXPECT_EQ(row_text(terminal.frames[0], 5, 1, 5), "     ");
    EXPECT_EQ(terminal.frames[0].cursor_shape, CursorShape::Underline);
}

// The letters are keys 0 to 14, the five Lefts 15 to 19 and Enter 20. Columns 70 to 80 take 11
// letters, so 4 wrap and the cursor stands at row 6, column 5. Four Lefts reach column 1 and the
// fifth crosses to column 80 of row 5.
TEST_F(EditorTest, LongEntryWrapsAndLeftGoesBackToColumn80) {
    console.locate(5, 70);
    arrive("abcdefghijklmno"); // 11 on row 5, 4 on row 6
    // The last Left comes as its own arrival so that there is a wait, and with it a frame, on each
    // side of the step across the row edge.
    arrive("{Left}{Left}{Left}{Left}");
    arrive("{Left}");
    arrive("{Enter}");
    text = console.read_line();
    EXPECT_EQ(text, "abcdefghijklmno");
    EXPECT_EQ(row(5, 70, 80), "abcdefghijk");
    EXPECT_EQ(row(6, 1, 5), "lmno ");
    const auto cursor = [&](std::size_t key) {
        const Frame& f = terminal.frame_before_key(key);
        return std::pair{f.cursor_row, f.cursor_column};
    };
    EXPECT_EQ(cursor(15), std::pair(6, 5));
    EXPECT_EQ(cursor(19), std::pair(6, 1));
    EXPECT_EQ(cursor(20), std::pair(5, 80));
    EXPECT_EQ(console.cursor_row(), 6) << "Enter on row 5, then the line advance";
}

// Ten digits from column 71 end exactly in column 80, so the cursor has to rest on the next row.
// The cell under it is blanked, which turns "ZZ" into " Z". Key 10 is the Backspace, key 11 the
// Enter; after the Backspace the cursor is back at column 80 of row 4.
TEST_F(EditorTest, AnEntryFillingItsRowRestsInColumn1OfTheNext) {
    mark_rows();
    console.locate(5, 1);
    console.print_text("ZZ", PrintEnding::StayOnLine);
    console.locate(4, 71);
    arrive("0123456789");
    arrive("{Backspace}");
    arrive("{Enter}");
    text = console.read_line();
    const Frame& full = terminal.frame_before_key(10);
    EXPECT_EQ(row_text(full, 4, 71, 80), "0123456789");
    EXPECT_EQ(row_text(full, 5, 1, 2), " Z") << "a blank where the next character goes";
    EXPECT_EQ(std::pair(full.cursor_row, full.cursor_column), std::pair(5, 1));
    const Frame& shorter = terminal.frame_before_key(11);
    EXPECT_EQ(std::pair(shorter.cursor_row, shorter.cursor_column), std::pair(4, 80));
    EXPECT_EQ(row_text(shorter, 4, 80, 80), " ");
    EXPECT_EQ(text, "012345678");
}

// Six digits fit in columns 75 to 80 of row 24, and the other four need a new row. Rows 1 to 24
// scroll once while row 25 keeps its Y, so the entry now starts on row 23. Home must go to that
// moved start, not to row 24 where typing began.
TEST_F(EditorTest, AnEntryPassingRow24ScrollsTheWindow) {
    mark_rows();
    console.locate(24, 75);
    arrive("0123456789");
    arrive("{Home}");
    arrive("{Enter}");
    text = console.read_line();
    const Frame& typed = terminal.frame_before_key(10);
    EXPECT_EQ(row_text(typed, 23, 75, 80), "012345");
    EXPECT_EQ(row_text(typed, 24, 1, 4), "6789");
    EXPECT_EQ(row_text(typed, 1, 1, 1), "B") << "scrolled once";
    EXPECT_EQ(row_text(typed, 25, 1, 1), "Y");
    const Frame& home = terminal.frame_before_key(11);
    EXPECT_EQ(std::pair(home.cursor_row, home.cursor_column), std::pair(23, 75));
    EXPECT_EQ(console.cursor_row(), 24);
}

// The text itself fits in columns 71 to 80; it is the cursor's place after the last digit that
// forces the scroll.
TEST_F(EditorTest, AnEntryEndingAtColumn80OfRow24ScrollsToShowTheCursor) {
    console.locate(24, 71);
    arrive("0123456789");
    arrive("{Enter}");
    text = console.read_line();
    const Frame& full = terminal.frame_before_key(10);
    EXPECT_EQ(row_text(full, 23, 71, 80), "0123456789");
    EXPECT_EQ(std::pair(full.cursor_row, full.cursor_column), std::pair(24, 1));
}

// Keys 0 to 7 are the letters, 8 Home, 9 Ins, 10 and 11 X and Y, so the frame before key 12 shows
// the insertion. Two letters more push "ef" down to row 6. Five Backspaces then cut 10 characters
// to 5, and the cells given up on both rows must be blank.
TEST_F(EditorTest, EditingInsideAWrappedEntryRewritesTheRest) {
    console.locate(5, 75);
    arrive("abcdefgh"); // "abcdef" on row 5, "gh" on row 6
    arrive("{Home}{Ins}XY");
    arrive("{End}{Backspace}{Backspace}{Backspace}{Backspace}{Backspace}");
    arrive("{Enter}");
    text = console.read_line();
    const Frame& inserted = terminal.frame_before_key(12);
    EXPECT_EQ(row_text(inserted, 5, 75, 80), "XYabcd");
    EXPECT_EQ(row_text(inserted, 6, 1, 5), "efgh ");
    EXPECT_EQ(std::pair(inserted.cursor_row, inserted.cursor_column), std::pair(5, 77));
    EXPECT_EQ(text, "XYabc");
    EXPECT_EQ(row(5, 75, 80), "XYabc ");
    EXPECT_EQ(row(6, 1, 4), "    ");
}

// 15 * 16 = 240 characters are in when the last 16 arrive. They are refused together, although 15
// of them would fit, with one beep for the whole batch.
TEST_F(EditorTest, ABatchPassingTheLimitIsRefusedWhole) {
    edit(std::string(256, 'a')); // fifteen batches of 16, then 16 that would make 256
    EXPECT_EQ(text.size(), 240u);
    EXPECT_EQ(terminal.beeps, 1);
}

// After 250 letters "bcdef" fills the entry to 255. Left steps back to position 254, where five
// more characters would reach 259, so "ghijk" is refused and not even the f is overwritten. Joined
// into one batch, the letters on both sides of the Left would all have been lost.
TEST_F(EditorTest, AKeyThatIsNoCharacterEndsABatch) {
    console.locate(1, 1);
    arrive(std::string(250, 'a'));
    arrive("bcdef{Left}ghijk"); // "bcdef" fits; "ghijk" over the last byte would not
    arrive("{Enter}");
    text = console.read_line();
    EXPECT_EQ(text, std::string(250, 'a') + "bcdef");
    EXPECT_EQ(terminal.beeps, 1);
}

// The key line is ten fields of 8 columns and takes the colour in force when it is drawn: 0 on 7
// gives 0x70, later 15 on 1 gives 0x1F. Key 3 is the first Enter, so the frame before it shows the
// entry just after Ctrl+T.
TEST_F(EditorTest, CtrlTShowsAndHidesTheKeyLine) {
    console.set_colour(0, 7);
    console.locate(5, 1);
    arrive("ab{Ctrl+T}");
    arrive("{Enter}");
    console.read_line();
    EXPECT_TRUE(console.key_line_shown());
    EXPECT_EQ(row(25), "1       2       3       4       5       "
                       "6       7       8       9       10      ");
    EXPECT_EQ(console.cell(25, 1).attribute, 0x70);
    EXPECT_EQ(row_text(terminal.frame_before_key(3), 5, 1, 2), "ab");
    EXPECT_EQ(terminal.frame_before_key(3).cursor_column, 3) << "the cursor stays";

    console.set_colour(15, 1);
    console.clear_screen();
    EXPECT_EQ(row(25, 1, 2), "1 ") << "clearing draws the key line again";
    EXPECT_EQ(console.cell(25, 80).attribute, 0x1F);

    arrive("{Ctrl+T}{Enter}");
    console.read_line();
    EXPECT_FALSE(console.key_line_shown());
    EXPECT_EQ(row(25), std::string(80, ' '));
    // Row 25 can be reached again once the key line is hidden; if it were refused, the exception
    // would fail the test.
    console.locate(25, 45);
}

TEST_F(EditorTest, LocateToRow25FailsWhileTheKeyLineShows) {
    arrive("{Ctrl+T}{Enter}");
    console.read_line();
    arrive("x");
    // end_of catches the thrown program end, so its status and message can be checked and the
    // screen read afterwards.
    const ProgramEnd end = end_of([&] { console.locate(25, 45); });
    EXPECT_EQ(end.status, 5);
    EXPECT_TRUE(end.message.starts_with("Illegal function call"));
    EXPECT_EQ(row(25), std::string(80, ' ')) << "the end hides the key line";
}

} // namespace
} // namespace zorix::testing
