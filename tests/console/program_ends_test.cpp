// The program's ends: the normal end, the fatal error report, the break and their layout.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "console_fixture.h"

namespace zorix::testing {
namespace {

// 31 characters long. Tests that read 32 columns also check that the cell after it is blank.
constexpr std::string_view hit_any_key = "Hit any key to return to system";

// `code` is both the error raised and the exit status expected. `message` becomes part of a
// regular expression, so it must hold no characters that are special there.
struct Report {
    int code;
    std::string message;
};

class FatalErrorTest : public ConsoleTest, public ::testing::WithParamInterface<Report> {};

TEST_P(FatalErrorTest, ReportLineThenOneRowThenTheClosingPrompt) {
    const auto& [code, message] = GetParam();
    int hook_runs = 0;
    console.set_before_wait([&] { ++hook_runs; });
    // Puts a letter in column 1 of each row, A in row 1 to Y in row 25, so that untouched and
    // scrolled rows can be told apart.
    mark_rows();
    console.set_colour(14, 1);
    // Starting in the middle of row 5 shows that the report moves to a fresh row, 6, instead of
    // continuing at column 10.
    console.locate(5, 10);
    // This key answers the closing wait. It must be scripted beforehand, or the wait finds no
    // input and the program ends as a hangup with 129.
    arrive("x");
    const ProgramEnd end = end_of([&] { console.report_fatal_error(ErrorCode(code)); });

    EXPECT_EQ(end.status, code);
    // The address depends on where the call stands in the source, so only its shape is checked:
    // two groups of four upper-case hex digits.
    EXPECT_TRUE(
        std::regex_match(end.message, std::regex(message + " in module ZORIX407 at "
                                                           "address [0-9A-F]{4}:[0-9A-F]{4}")))
        << end.message;
    // The screen as it was shown when the first key was taken, that is, during the closing wait.
    const Frame& waiting = terminal.frame_before_key(0);
    const int length = static_cast<int>(end.message.size());
    EXPECT_EQ(row_text(waiting, 6, 1, length + 1), end.message + " ");
    EXPECT_EQ(waiting.at(6, 1).attribute, 7) << "plain text keeps the cells' colours";
    EXPECT_EQ(row_text(waiting, 7, 1, 2), "G ") << "the row between is passed over";
    EXPECT_EQ(row_text(waiting, 8, 1, 32), std::string(hit_any_key) + " ");
    EXPECT_EQ(waiting.cursor_shape, CursorShape::Hidden);
    EXPECT_EQ(hook_runs, 0) << "the closing sequence runs nothing of the printer";
    ASSERT_EQ(terminal.pauses.size(), 1u);
    EXPECT_GE(terminal.pauses[0].count(), 200);
    // The report is on row 6, row 7 is skipped and the prompt is on row 8; the line end after it
    // leaves the cursor at the start of row 9.
    EXPECT_EQ(std::pair(terminal.last_frame().cursor_row, terminal.last_frame().cursor_column),
              std::pair(9, 1));
}

INSTANTIATE_TEST_SUITE_P(Console, FatalErrorTest,
                         ::testing::Values(Report{24, "Device timeout"}, Report{27, "Out of paper"},
                                           Report{70, "Permission denied"},
                                           Report{99, "Unprintable error"}));

// 14 for "Device timeout", 19 for " in module ZORIX407", 12 for " at address " and 9 for the
// address make 54.
TEST_F(ConsoleTest, DeviceTimeoutReportIs54Characters) {
    arrive("x");
    EXPECT_EQ(end_of([&] { console.report_fatal_error(ErrorCode::DeviceTimeout); }).message.size(),
              54u);
}

TEST_F(ConsoleTest, TheClosingWaitIgnoresKeysTypedBefore) {
    terminal.enter("a").also("bc"); // "bc" waits after the entry
    console.read_line();
    const ProgramEnd hung_up = end_of([&] { console.report_fatal_error(ErrorCode::DeviceFault); });
    EXPECT_EQ(hung_up.status, 129)
        << "the waiting keys were thrown away, so the wait found the script used up";
    EXPECT_EQ(hung_up.message.rfind("Device fault in module ZORIX407", 0), 0u)
        << "a report cut short by a hangup is still repeated: " << hung_up.message;

    // The same report with a key that arrives during the wait ends with the error's own code
    // instead of 129.
    arrive("x");
    EXPECT_EQ(end_of([&] { console.report_fatal_error(ErrorCode::DeviceFault); }).status, 25);
    EXPECT_TRUE(terminal.script_used_up());
}

// Two line ends at row 24 scroll twice, so each marker left in rows 1 to 22 is the letter of the
// row two below: row 22 shows X, the 24th. The prompt then lands on row 25, which does not scroll,
// and covers its marker.
TEST_F(ConsoleTest, AReportAtTheBottomScrollsAllRows) {
    mark_rows();
    console.locate(24, 10);
    arrive("x");
    const ProgramEnd end = end_of([&] { console.report_fatal_error(ErrorCode::OutOfPaper); });
    const Frame& waiting = terminal.frame_before_key(0);
    EXPECT_EQ(row_text(waiting, 23, 1, static_cast<int>(end.message.size())), end.message);
    EXPECT_EQ(row_text(waiting, 24), std::string(80, ' '));
    EXPECT_EQ(row_text(waiting, 25, 1, 31), hit_any_key);
    EXPECT_EQ(row_text(waiting, 1, 1, 1), "C") << "rows 1 and 2 scrolled away";
    EXPECT_EQ(row_text(waiting, 22, 1, 1), "X");
}

struct BreakKey {
    const char* name;
    const char* key;
};

class BreakTest : public ConsoleTest, public ::testing::WithParamInterface<BreakKey> {};

TEST_P(BreakTest, WritesBreakAtTheCursorAndEnds) {
    console.set_colour(15, 4);
    console.locate(7, 1);
    // Ctrl+T turns the key line on in the middle of the entry, so that there is something on row
    // 25 for the ending to hide.
    arrive("abc{Ctrl+T}");
    // "xyz" arrives together with the break key and is discarded before the closing wait; "q"
    // comes as a later arrival and so can answer it.
    arrive(std::string(GetParam().key) + "xyz");
    arrive("q");
    const ProgramEnd end = end_of([&] { console.read_line(); });
    EXPECT_EQ(end.status, 130);
    EXPECT_EQ(end.message, "*Break*");
    // The last key taken is the one that answered the closing wait, whatever number of keys the
    // entry used before it.
    const Frame& waiting = terminal.frame_before_key(terminal.keys_taken - 1);
    EXPECT_EQ(row_text(waiting, 7, 1, 11), "abc*Break* ");
    EXPECT_EQ(row_text(waiting, 8, 1, 32), std::string(hit_any_key) + " ");
    EXPECT_EQ(waiting.cursor_shape, CursorShape::Hidden);
    EXPECT_TRUE(terminal.script_used_up()) << "xyz thrown away, q answered the wait";
    EXPECT_EQ(row(25), std::string(80, ' ')) << "the key line is hidden at the end";
    // Background 4 and foreground 15 give 4 * 16 + 15 = 0x4F: the hidden key line is blanked in
    // the current colours.
    EXPECT_EQ(console.cell(25, 1).attribute, 0x4F);
}

INSTANTIATE_TEST_SUITE_P(Console, BreakTest,
                         ::testing::Values(BreakKey{"CtrlC", "{Ctrl+C}"},
                                           BreakKey{"CtrlBreak", "{Break}"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ConsoleTest, EndProgramLeavesTheScreenAndTheWaitingKeys) {
    mark_rows();
    console.locate(3, 5);
    // Enter ends the entry, so "xy" stays in the queue when `read_line` returns.
    arrive("{Ctrl+T}{Enter}xy");
    console.read_line();
    // Without this the blank row 25 below would prove nothing.
    ASSERT_TRUE(console.key_line_shown());
    const ProgramEnd end = end_of([&] { console.end_program(); });
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.message, "");
    EXPECT_EQ(terminal.last_frame(), console.frame());
    EXPECT_EQ(row(25), std::string(80, ' '));
    EXPECT_EQ(row(4, 1, 1), "D") << "nothing printed";
    EXPECT_EQ(terminal.last_frame().cursor_shape, CursorShape::Hidden);
    // The normal end has no closing wait and throws no keys away, so the first waiting key can
    // still be read.
    EXPECT_EQ(console.poll_key(), "x");
}

} // namespace
} // namespace zorix::testing
