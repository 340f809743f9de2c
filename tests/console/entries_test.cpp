// The entry operations: what they return, and the rows of the retry.
#include <gtest/gtest.h>

#include <string>

#include "console_fixture.h"

namespace zorix::testing {
namespace {

// Blanks, commas and quotes have no meaning to read_line, unlike read_answer, which trims and
// unquotes.
TEST_F(ConsoleTest, ReadLineReturnsTheTextAsTyped) {
    terminal.enter("  a, \"b\"  ");
    EXPECT_EQ(console.read_line(), "  a, \"b\"  ");
}

struct Answer {
    const char* entry;
    std::string answer;
};

class ReadAnswerTest : public ConsoleTest, public ::testing::WithParamInterface<Answer> {};

// A new console starts on row 1, so row 2 means one line advance and no retry, which would have
// ended lower. A quote inside a word, as in ab"c, is an ordinary character.
TEST_P(ReadAnswerTest, GivesOneItem) {
    terminal.enter(GetParam().entry);
    EXPECT_EQ(console.read_answer(), GetParam().answer);
    EXPECT_EQ(console.cursor_row(), 2) << "accepted at once";
}

INSTANTIATE_TEST_SUITE_P(Console, ReadAnswerTest,
                         ::testing::Values(Answer{"  n  ", "n"}, Answer{"", ""},
                                           Answer{"\"a,b\"", "a,b"}, Answer{"ab\"c", "ab\"c"}));

struct Count {
    const char* entry;
    std::int16_t count;
};

class ReadCountTest : public ConsoleTest, public ::testing::WithParamInterface<Count> {};

TEST_P(ReadCountTest, GivesTheNumber) {
    terminal.enter(GetParam().entry);
    EXPECT_EQ(console.read_count(), GetParam().count);
    EXPECT_EQ(console.cursor_row(), 2) << "accepted at once";
}

INSTANTIATE_TEST_SUITE_P(Console, ReadCountTest,
                         ::testing::Values(Count{"12", 12}, Count{" - 7 ", -7}, Count{"2.5", 2},
                                           Count{"&HFFFF", -1}, Count{"", 0}));

// One refused entry and the rows where each part of the retry must appear, after any scrolling.
struct Retry {
    const char* name;
    bool count; // read_count, else read_answer
    const char* refused;
    int entry_row;
    // Rows after the retry: the refused entry, the message (0: none), "Redo from start",
    // and the new entry.
    int refused_row, message_row, redo_row, new_entry_row;
    // Compared only when message_row is not 0.
    const char* message = "";
};

class RetryTest : public ConsoleTest, public ::testing::WithParamInterface<Retry> {};

// Every retry is answered with 7, which both read_count and read_answer accept, so one body serves
// both.
TEST_P(RetryTest, ShowsTheRowsAndAsksAgain) {
    const Retry& r = GetParam();
    mark_rows();
    console.set_colour(14, 1);
    console.locate(r.entry_row, 10);
    terminal.enter(r.refused);
    terminal.enter("7");
    if (r.count)
        EXPECT_EQ(console.read_count(), 7);
    else
        EXPECT_EQ(console.read_answer(), "7");

    // The accepted entry is two keys, 7 and Enter, so keys_taken - 2 is the 7. The frame before it
    // shows the finished retry with the new entry still empty.
    const Frame& asked_again = terminal.frame_before_key(terminal.keys_taken - 2);
    const std::string refused = r.refused;
    // The entry starts in column 10, so its last column is 9 plus its length: "Y,N" covers 10 to
    // 12.
    EXPECT_EQ(row_text(asked_again, r.refused_row, 10, 9 + static_cast<int>(refused.size())),
              refused);
    if (r.message_row) {
        const std::string message = r.message;
        // One column more than the message, which must be blank, so nothing may follow it
        // directly.
        EXPECT_EQ(row_text(asked_again, r.message_row, 1, static_cast<int>(message.size()) + 1),
                  message + " ");
    }
    EXPECT_EQ(row_text(asked_again, r.redo_row, 1, 16), "Redo from start ");
    // Colour 14 on 1 is 1 * 16 + 14, or 0x1E: the retry text uses the program's colours.
    EXPECT_EQ(asked_again.at(r.redo_row, 1).attribute, 0x1E);
    EXPECT_EQ(asked_again.cursor_row, r.new_entry_row);
    EXPECT_EQ(asked_again.cursor_column, 1);
    // Read relative to the cursor, so it holds whether or not the screen scrolled.
    EXPECT_EQ(row(console.cursor_row() - 1, 1, 2), "7 ") << "the new entry, then its line advance";
}

// From row 7 a plain refusal skips row 8, writes on row 9 and asks on row 10; a message takes row
// 9 and moves the rest down by one. From row 24 the new entry would fall on row 27, or 28 with a
// message, so the window scrolls 3 or 4 rows: the refused entry ends on 21 or 20 and the new one
// on 24.
INSTANTIATE_TEST_SUITE_P(
    Console, RetryTest,
    ::testing::Values(Retry{"Comma", false, "Y,N", 7, 7, 0, 9, 10},
                      Retry{"TextAfterQuote", false, "\"ab\"c", 7, 7, 0, 9, 10},
                      Retry{"NotANumber", true, "12a", 7, 7, 0, 9, 10},
                      Retry{"Overflow", true, "32768", 7, 7, 9, 10, 11, "Overflow"},
                      Retry{"TypeMismatch", true, "40000%", 7, 7, 9, 10, 11, "Type mismatch"},
                      Retry{"CommaAtTheBottom", false, "Y,N", 24, 21, 0, 23, 24},
                      Retry{"OverflowAtTheBottom", true, "1E9", 24, 20, 22, 23, 24, "Overflow"}),
    [](const auto& info) { return info.param.name; });

// H is the marker of row 8, the row that the retry passes over without writing.
TEST_F(ConsoleTest, RetryLeavesTheRowBelowTheEntryAsItWas) {
    mark_rows();
    console.locate(7, 1);
    terminal.enter("1,2");
    terminal.enter("3");
    EXPECT_EQ(console.read_count(), 3);
    EXPECT_EQ(row(8, 1, 2), "H ");
}

// Each refusal costs three rows: entries on 3, 6 and 9, with the request to redo two rows below
// each refused one.
TEST_F(ConsoleTest, RetryRepeatsUntilAnEntryIsAccepted) {
    console.locate(3, 1);
    terminal.enter("a,b").enter("c,d").enter("ok");
    EXPECT_EQ(console.read_answer(), "ok");
    EXPECT_EQ(row(5, 1, 15), "Redo from start");
    EXPECT_EQ(row(6, 1, 3), "c,d");
    EXPECT_EQ(row(8, 1, 15), "Redo from start");
    EXPECT_EQ(row(9, 1, 2), "ok");
}

} // namespace
} // namespace zorix::testing
