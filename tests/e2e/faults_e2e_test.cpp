// Faults from outside, end to end: a printer that is unplugged in the middle of a label or
// takes no byte, the ends that signals and a closed terminal bring at every kind of wait,
// a paste far longer than an entry, and every byte a terminal can send typed into entries.
#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/expected_screen.h"
#include "e2e/fault_helpers.h"
#include "e2e/pty_session.h"
#include "support/printer_lines.h"

namespace zorix::e2e {
namespace {

using namespace std::string_literals;
using Clock = std::chrono::steady_clock;
using testing::printer_lines;

// "XXXX:XXXX" in upper-case hexadecimal digits.
bool is_address(std::string_view text) {
    const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    return text.size() == 9 && text[4] == ':' && std::all_of(text.begin(), text.begin() + 4, hex) &&
           std::all_of(text.begin() + 5, text.end(), hex);
}

// The printer's fatal error report after the printer-ready answer on row 16: the report on
// row 18, the prompt on row 20; one key ends the program with the code. Standard error
// repeats the report and gives the reason.
void expect_printer_report(PtySession& session, const std::string& message, int code,
                           const std::string& reason, Deadline deadline = default_deadline) {
    ASSERT_TRUE(session.wait_for_text(20, 1, "Hit any key to return to system", deadline))
        << session.screen_dump();
    const std::string start = message + " in module ZORIX407 at address ";
    const std::string report = session.text(18, 1, int(start.size()) + 9);
    EXPECT_TRUE(report.starts_with(start) && is_address(report.substr(start.size())))
        << session.screen_dump();
    const auto status = session.send_until_exit("x");
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, code);
    expect_terminal_given_back(session);
    EXPECT_EQ(session.stderr_text(), report + "\nzorix: " + reason + "\n");
}

// A standard job long enough to fill a printer that nobody reads (some 170 KB; 300 copies
// some 100 KB).
const std::vector<std::string> long_lines(8, std::string(40, 'L'));
const MenuJob long_job{"1", "500", long_lines};
std::string long_job_stream(int copies = 500) {
    std::string label = printer_lines(long_lines) + "\r\n\r\n";
    std::string stream;
    for (int copy = 0; copy < copies; ++copy)
        stream += label;
    return stream;
}

TEST(FaultsEndToEnd, PrinterUnpluggedInTheMiddleOfALabelEndsWithDeviceIoError) {
    PrinterPty printer;
    PtySession session(printing_to(printer.path()));
    ASSERT_TRUE(reach_menu(session));
    ASSERT_TRUE(start_printing(session, long_job)) << session.screen_dump();
    ASSERT_TRUE(session.wait_until([&] { return printer.bytes().size() >= 20'000; }));
    printer.unplug();

    // The hung-up device refuses the next byte with EIO, which no printer condition explains.
    const std::string printed = printer.bytes();
    const std::string stream = long_job_stream();
    EXPECT_LT(printed.size(), stream.size());
    EXPECT_EQ(printed, stream.substr(0, printed.size())) << "the lines before it differ";
    expect_printer_report(session, "Device I/O error", 57,
                          "printer " + printer.path() + ": Input/output error");
}

TEST(FaultsEndToEnd, PrinterThatTakesNoByteEndsWithDeviceTimeoutAfterTheWriteLimit) {
    PrinterPty printer; // never read: it takes bytes until its buffers are full
    PtySession session(printing_to(printer.path()));
    ASSERT_TRUE(reach_menu(session));
    ASSERT_TRUE(start_printing(session, long_job)) << session.screen_dump();
    const auto started = Clock::now();
    // The port's limit is 30 seconds without progress; the deadline leaves room for load.
    ASSERT_TRUE(session.wait_for_text(20, 1, "Hit any key to return to system", 90s))
        << session.screen_dump();
    EXPECT_GE(Clock::now() - started, 29s) << "the report came before the write limit";

    const std::string printed = printer.bytes();
    const std::string stream = long_job_stream();
    EXPECT_GT(printed.size(), 4096u);
    EXPECT_LT(printed.size(), stream.size());
    EXPECT_EQ(printed, stream.substr(0, printed.size()));
    expect_printer_report(session, "Device timeout", 24,
                          "printer " + printer.path() + ": took no byte for 30 seconds");
}

// The screen of a standard job while it prints: the printer-ready box with the start
// answer in its brackets.
ExpectedScreen printing_screen(char32_t answer) {
    const std::u32string rule(24, U'═');
    ExpectedScreen screen(15, 1);
    screen.put(10, 28, U"╔" + rule + U"╗", 15, 1)
        .put(11, 28, U"║ - Ensure PRINTER is ON ║", 15, 1)
        .put(12, 28, U"║ - LABELS are ALIGNED   ║", 15, 1)
        .put(13, 28, U"║ -                      ║", 15, 1)
        .put(13, 32, U"PRESS 'C' TO START", 15, 4)
        .put(14, 28, U"╚" + rule + U"╝", 15, 1)
        .put(16, 40, U"[ ]", 15, 1)
        .put(16, 41, std::u32string(1, answer), 15, 4);
    return screen;
}

// Shows the printing screen without a cursor.
bool shows_printing(const PtySession& session, char32_t answer) {
    return differences(session, printing_screen(answer)).empty() && !session.cursor_visible();
}

// Lets the printer read again: the job goes on and the printer gets exactly its bytes.
void expect_job_finished(PtySession& session, PrinterPty& printer, const std::string& stream) {
    ASSERT_TRUE(session.wait_until([&] { return printer.bytes().size() >= stream.size(); }, 60s))
        << printer.bytes().size() << " of " << stream.size() << " bytes";
    EXPECT_TRUE(session.wait_for_text(10, 20, "WOULD YOU LIKE TO PRINT ANY OTHER LABELS"))
        << session.screen_dump();
    EXPECT_EQ(printer.bytes(), stream);
}

TEST(FaultsEndToEnd, StopWhileThePrinterIsBusyGivesTheTerminalBackAndContinueRedraws) {
    PrinterPty printer; // not read until the end
    PtySession session(printing_to(printer.path()));
    ASSERT_TRUE(reach_menu(session));
    ASSERT_TRUE(start_printing(session, long_job)) << session.screen_dump();
    ASSERT_TRUE(wait_until_blocked(session)) << "the printer never filled up";

    session.signal(SIGTSTP);
    ASSERT_TRUE(session.wait_until([&] { return session.process_state() == 'T'; }, 2s))
        << "not stopped while the printer is busy";
    session.pump();
    expect_terminal_given_back(session);

    session.signal(SIGCONT);
    EXPECT_TRUE(session.wait_until([&] {
        return session.alternate_screen() && shows_printing(session, U'C');
    })) << differences(session, printing_screen(U'C'));
    EXPECT_FALSE(session.termios_restored());
    expect_job_finished(session, printer, long_job_stream());
}

TEST(FaultsEndToEnd, ResizeWhileThePrinterIsBusyRedraws) {
    PrinterPty printer; // not read until the end
    PtySession session(printing_to(printer.path()));
    ASSERT_TRUE(reach_menu(session));
    ASSERT_TRUE(start_printing(session, long_job)) << session.screen_dump();
    ASSERT_TRUE(wait_until_blocked(session)) << "the printer never filled up";

    // The screen is drawn again in the middle of the larger window, the border around it.
    session.resize(30, 100);
    EXPECT_TRUE(session.wait_until([&] {
        return shows_printing(session, U'C') && session.terminal_cell(1, 1).background == 1;
    })) << differences(session, printing_screen(U'C'));
    expect_job_finished(session, printer, long_job_stream());
}

TEST(FaultsEndToEnd, BlockedJobShowsTheAnswerTypedAheadAndNoCursor) {
    PrinterPty printer; // not read until the end
    PtySession session(printing_to(printer.path()));
    ASSERT_TRUE(reach_menu(session));
    // "c" and Enter arrive together: no key wait comes between them to show the "c".
    const MenuJob job{"1", "300", long_lines, "c"};
    ASSERT_TRUE(start_printing(session, job)) << session.screen_dump();
    ASSERT_TRUE(wait_until_blocked(session)) << "the printer never filled up";

    EXPECT_TRUE(session.wait_until([&] { return shows_printing(session, U'c'); }, 2s))
        << differences(session, printing_screen(U'c')) << "cursor "
        << (session.cursor_visible() ? "shown" : "hidden");
    expect_job_finished(session, printer, long_job_stream(300));
}

// Every kind of wait, and every way the program can be ended from outside while it waits.
enum class Wait { Title, Entry, PrinterReady, ClosingSequence, BusyPrinter };
enum class End { Terminate = SIGTERM, HangUp = SIGHUP, Quit = SIGQUIT, ClosedTerminal = 0 };

struct EndCase {
    Wait wait;
    End end;
};

// Brings the program to the wait. The printer is a fault printer, or for the closing
// sequence a device that does not exist.
void reach(PtySession& session, Wait wait) {
    if (wait == Wait::Title) {
        ASSERT_TRUE(reach_title(session)) << session.screen_dump();
        return;
    }
    ASSERT_TRUE(reach_menu(session)) << session.screen_dump();
    switch (wait) {
    case Wait::Entry:
        session.send("1\r");
        ASSERT_TRUE(session.wait_for_screen_text("HOW MANY COPIES WOULD YOU LIKE?"));
        session.send("2\r");
        ASSERT_TRUE(session.wait_until([&] {
            return session.cell(10, 22).background == 4 && session.cursor_row() == 10 &&
                   session.cursor_column() == 22;
        })) << session.screen_dump();
        session.send("ab");
        ASSERT_TRUE(session.wait_for_text(10, 22, "ab"));
        break;
    case Wait::PrinterReady:
        session.send("0\r");
        ASSERT_TRUE(session.wait_until([&] {
            return session.text(13, 32, 18) == "PRESS 'C' TO START" && session.cursor_row() == 16 &&
                   session.cursor_column() == 41;
        })) << session.screen_dump();
        break;
    case Wait::ClosingSequence:
        session.send("0\r");
        ASSERT_TRUE(session.wait_for_text(13, 32, "PRESS 'C' TO START"));
        session.send("C\r");
        ASSERT_TRUE(session.wait_for_text(20, 1, "Hit any key to return to system"))
            << session.screen_dump();
        break;
    case Wait::BusyPrinter:
        ASSERT_TRUE(start_printing(session, long_job)) << session.screen_dump();
        ASSERT_TRUE(wait_until_blocked(session)) << "the printer never filled up";
        break;
    case Wait::Title:
        break;
    }
}

class EndsAtEveryWait : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndsAtEveryWait, EndAtOnceWith128PlusTheSignalAndGiveTheTerminalBack) {
    const EndCase end_case = GetParam();
    PrinterPty printer;
    PtySession session(printing_to(
        end_case.wait == Wait::ClosingSequence ? "/nonexistent/zorix-printer" : printer.path()));
    reach(session, end_case.wait);
    if (HasFatalFailure()) return;

    if (end_case.end == End::ClosedTerminal) {
        // End of input counts as a hangup; the closed terminal has no settings left to check.
        session.hang_up();
        const auto status = session.wait_exit();
        ASSERT_TRUE(status) << "still running";
        EXPECT_TRUE(status->exited) << "killed by signal " << status->code;
        EXPECT_EQ(status->code, 128 + SIGHUP);
        return;
    }
    const int number = static_cast<int>(end_case.end);
    session.signal(number);
    const auto status = session.wait_exit();
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(status->exited) << "killed by signal " << status->code;
    EXPECT_EQ(status->code, 128 + number);
    expect_terminal_given_back(session);
    // A signal in the closing sequence ends before the report reaches standard error;
    // whether it should still be repeated there is left open.
    if (end_case.wait != Wait::ClosingSequence) {
        EXPECT_EQ(session.stderr_text(), "");
    }
}

std::vector<EndCase> every_end_at_every_wait() {
    std::vector<EndCase> cases;
    for (Wait wait :
         {Wait::Title, Wait::Entry, Wait::PrinterReady, Wait::ClosingSequence, Wait::BusyPrinter})
        for (End end : {End::Terminate, End::HangUp, End::Quit, End::ClosedTerminal})
            cases.push_back({wait, end});
    return cases;
}

std::string end_case_name(const ::testing::TestParamInfo<EndCase>& info) {
    static const char* const waits[] = {"Title", "Entry", "PrinterReady", "ClosingSequence",
                                        "BusyPrinter"};
    const char* end = info.param.end == End::Terminate ? "Sigterm"
                      : info.param.end == End::HangUp  ? "Sighup"
                      : info.param.end == End::Quit    ? "Sigquit"
                                                       : "ClosedTerminal";
    return std::string(waits[static_cast<int>(info.param.wait)]) + end;
}

INSTANTIATE_TEST_SUITE_P(Faults, EndsAtEveryWait, ::testing::ValuesIn(every_end_at_every_wait()),
                         end_case_name);

// From the menu to the first text field of a standard job of one copy.
void reach_first_line(PtySession& session) {
    ASSERT_TRUE(reach_menu(session)) << session.screen_dump();
    session.send("1\r");
    ASSERT_TRUE(session.wait_for_screen_text("HOW MANY COPIES WOULD YOU LIKE?"));
    session.send("1\r");
}

// A field's template is drawn and the entry waits at its first column.
bool wait_for_field(PtySession& session, int row) {
    return session.wait_until([&] {
        return session.cell(row, 22).background == 4 && session.cursor_row() == row &&
               session.cursor_column() == 22;
    });
}

// The rest of the job: the remaining fields empty, the preview and "C"; then the closing
// question, and the printer's bytes once `expected_size` have come.
void finish_job(PtySession& session, PrinterPty& printer, int empty_fields,
                std::size_t expected_size) {
    session.send(std::string(std::size_t(empty_fields), '\r'));
    ASSERT_TRUE(session.wait_for_screen_text("IS THIS OK?")) << session.screen_dump();
    session.send("\r");
    ASSERT_TRUE(session.wait_for_text(13, 32, "PRESS 'C' TO START")) << session.screen_dump();
    session.send("C\r");
    ASSERT_TRUE(session.wait_for_text(10, 20, "WOULD YOU LIKE TO PRINT ANY OTHER LABELS"))
        << session.screen_dump();
    ASSERT_TRUE(session.wait_until([&] { return printer.bytes().size() >= expected_size; }));
}

// Where the character at `index` of an entry begun at row 10, column 22 stands.
std::pair<int, int> entry_cell(int index) {
    const int offset = 21 + index;
    return {10 + offset / 80, offset % 80 + 1};
}

TEST(FaultsEndToEnd, PasteOfTenThousandCharactersStopsAtTheEntryLimitWithABell) {
    PrinterPty printer;
    PtySession session(printing_to(printer.path()));
    reach_first_line(session);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wait_for_field(session, 10)) << session.screen_dump();
    std::vector<Cell> before;
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            before.push_back(session.cell(row, column));

    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string paste;
    while (paste.size() < 10'000)
        paste += alphabet[paste.size() % alphabet.size()];
    session.send(paste);
    // Keys waiting are entered 16 at a time and a batch that would pass 255 is refused
    // whole: the entry takes every batch that starts below 240 characters, then only
    // batches small enough to fit, which depend on how the terminal's reads cut the paste.
    // Each refused batch asks for the bell, which rings once a screen update.
    ASSERT_TRUE(session.wait_until([&] { return session.cursor_row() == 13; }, 30s))
        << session.screen_dump();
    ASSERT_TRUE(wait_until_blocked(session, 500ms, 30s));
    session.pump();
    EXPECT_GE(session.bells(), 1);
    EXPECT_LE(session.bells(), 24);

    const int length = (session.cursor_row() - 10) * 80 + session.cursor_column() - 22;
    EXPECT_GE(length, 240);
    EXPECT_LE(length, 255);
    std::string entry;
    for (int k = 0; k < length; ++k) {
        const auto [row, column] = entry_cell(k);
        const Cell cell = session.cell(row, column);
        EXPECT_EQ(cell.background, 1) << "entry cell " << k;
        entry += char(cell.glyph);
    }
    EXPECT_EQ(entry.substr(0, 240), paste.substr(0, 240));
    int changed = 0;
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) {
            const int offset = (row - 10) * 80 + column - 22;
            if (offset >= 0 && offset < length) continue;
            changed +=
                !(session.cell(row, column) == before[std::size_t(row - 1) * 80 + column - 1]);
        }
    EXPECT_EQ(changed, 0) << session.screen_dump();

    // What the entry holds is what it shows: the printer gets it, broken after 80 bytes.
    session.send("\r");
    std::string line;
    for (std::size_t k = 0; k < entry.size(); ++k)
        line += entry[k] + ((k + 1) % 80 == 0 ? "\r\n"s : ""s);
    // Then seven empty lines and the two after the label.
    const std::string stream = line + "\r\n" + printer_lines(std::vector<std::string>(9));
    finish_job(session, printer, 7, stream.size());
    if (HasFatalFailure()) return;
    EXPECT_EQ(printer.bytes(), stream);
}

struct EditStep {
    std::string keys;
    std::string field; // the entry's cells from column 22, as shown afterwards
    int cursor_column;
    int cursor_shape = cursor_underline;
    std::optional<bool> key_line = {}; // row 25 shows the key line, or is blank
    // The bells rung so far, once the step's key has rung one: a key at a time, since the
    // bell rings once a screen update however many keys asked for it.
    int bells = 0;
};

const std::string key_line =
    "1       2       3       4       5       6       7       8       9       10      ";

// The bytes 0-31 and 127 that are editing keys, each as the terminal sends it (Esc alone,
// so that its wait tells it from a sequence). Ctrl+C (3) is left out, since it ends the
// program with the break; Enter (13) ends every entry.
const EditStep edit_steps[] = {
    {"abc\x15", "   ", 22},                              // Ctrl+U erases the text
    {"q", "q", 23},                                      //
    {"\x1b", " ", 22},                                   // Esc erases it too
    {"abc"s + '\0', "abc", 25, cursor_underline, {}, 1}, // Ctrl+@ only beeps
    {"\x07", "abc", 25, cursor_underline, {}, 2},        // and so do Ctrl+G,
    {"\x0c", "abc", 25, cursor_underline, {}, 3},        // Ctrl+L,
    {"\x1e", "abc", 25, cursor_underline, {}, 4},        // 30
    {"\x1f", "abc", 25, cursor_underline, {}, 5},        // and 31
    {"\x0b", "abc", 22},                                 // Ctrl+K: home
    {"\x0e", "abc", 25},                                 // Ctrl+N: end
    {"\x1d", "abc", 24},                                 // Ctrl+]: left
    {"\x1c\x1c", "abc ", 26},                            // Ctrl+\: right, then a blank at the end
    {"\x08", "abc ", 25},                                // Ctrl+H: backspace
    {"\x7f", "ab  ", 24},                                // 127: backspace
    {"\tcd", "ab      cd", 32},                          // Tab to column 8 of the text
    {"\x02", "ab      cd", 30},                          // Ctrl+B: the word before
    {"\x02", "ab      cd", 22},                          //
    {"\x06", "ab      cd", 30},                          // Ctrl+F: the next word
    {"\x12X", "ab      Xcd", 31, cursor_block},          // Ctrl+R: insert mode
    {"\x0aY", "ab      XYd", 32},                        // Ctrl+J does nothing but end insert mode
    {"\x05", "ab      XY ", 32},                         // Ctrl+E: erase to the end
    {"\x14", "ab      XY", 32, cursor_underline, true},  // Ctrl+T: the key line on row 25
    {"\x14", "ab      XY", 32, cursor_underline, false}, // and off again
};

TEST(FaultsEndToEnd, EveryByteTypedIntoEntriesDoesWhatTheEditorTableSays) {
    PrinterPty printer;
    PtySession session(printing_to(printer.path()));
    reach_first_line(session);
    if (HasFatalFailure()) return;

    // The characters that enter themselves, 32-126 and 128-255 (as UTF-8), into lines 1-4.
    std::vector<std::string> lines;
    std::string printable;
    for (int code = 32; code < 256; ++code)
        if (code != 127) printable += char(code);
    for (std::size_t first = 0; first < printable.size(); first += 56)
        lines.push_back(printable.substr(first, 56));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const int row = 10 + int(k);
        std::string typed, shown;
        for (unsigned char code : lines[k]) {
            typed += typed_utf8(code);
            shown += shown_utf8(code);
        }
        ASSERT_TRUE(wait_for_field(session, row)) << session.screen_dump();
        session.send(typed);
        EXPECT_TRUE(session.wait_until([&] {
            return session.text(row, 22, int(lines[k].size())) == shown &&
                   session.cursor_column() == 22 + int(lines[k].size());
        })) << "line "
            << k + 1 << ": " << session.text(row, 22, int(lines[k].size()));
        session.send("\r");
    }

    // The editing keys into line 5, then the control characters that enter glyphs.
    ASSERT_TRUE(wait_for_field(session, 14)) << session.screen_dump();
    for (const EditStep& step : edit_steps) {
        SCOPED_TRACE(::testing::PrintToString(step.keys));
        session.send(step.keys);
        const int length = int(step.field.size());
        EXPECT_TRUE(session.wait_until([&] {
            return session.text(14, 22, length) == step.field &&
                   session.cursor_column() == step.cursor_column &&
                   session.cursor_shape() == step.cursor_shape;
        })) << "field \""
            << session.text(14, 22, length) << "\", cursor column " << session.cursor_column();
        if (step.bells > 0) {
            EXPECT_TRUE(session.wait_until([&] { return session.bells() == step.bells; }))
                << session.bells() << " bells";
        }
        if (step.key_line) {
            EXPECT_TRUE(session.wait_until([&] {
                return session.row_text(25) == (*step.key_line ? key_line : std::string(80, ' '));
            })) << session.row_text(25);
        }
    }
    const std::string glyph_characters = "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a";
    session.send(glyph_characters);
    EXPECT_TRUE(session.wait_for_text(14, 32, "☺♦☼►◄‼▬↨↑↓→"));
    EXPECT_EQ(session.bells(), 5);
    session.send("\r");
    lines.push_back("ab      XY" + glyph_characters);

    const std::string stream = printer_lines(lines) + printer_lines({"", "", "", "", ""});
    finish_job(session, printer, 3, stream.size());
    if (HasFatalFailure()) return;
    EXPECT_EQ(printer.bytes(), stream);
    session.send("N\r");
    const auto status = session.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
}

} // namespace
} // namespace zorix::e2e
