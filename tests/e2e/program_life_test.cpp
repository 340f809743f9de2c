// The program's life in a terminal: how it starts, and every way it ends, each leaving
// the terminal as it was found.
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/expected_screen.h"
#include "e2e/fault_helpers.h"
#include "e2e/pty_session.h"
#include "support/command_output.h"

namespace zorix::e2e {
namespace {

using namespace std::string_literals;

// Ctrl+C and SIGINT have to look alike, so one body checks both. The typed "ab" fills columns 38
// and 39 of row 20, which puts "*Break*" at column 40, right behind it.
TEST(ProgramLife, BreakFromCtrlCOrSigintShowsBreakAndTheClosingSequence) {
    for (bool by_signal : {false, true}) {
        SCOPED_TRACE(by_signal ? "SIGINT" : "Ctrl+C");
        PtySession session;
        ASSERT_TRUE(reach_menu(session));
        session.send("ab");
        ASSERT_TRUE(session.wait_for_text(20, 38, "ab"));
        if (by_signal)
            session.signal(SIGINT);
        else
            session.send(keys::ctrl_c);
        ASSERT_TRUE(session.wait_for_text(20, 40, "*Break*")) << session.screen_dump();
        EXPECT_TRUE(session.wait_for_text(21, 1, "Hit any key to return to system"));
        // The closing prompt still belongs to the program: the terminal may be given back only
        // after the key that ends it.
        EXPECT_FALSE(session.termios_restored());

        // A key typed too early may be thrown away, so it is repeated until the child ends. The
        // status is 128 + SIGINT, which is 2.
        expect_exit(session.send_until_exit("x"), 130);
        expect_terminal_given_back(session);
        EXPECT_EQ(session.stderr_text(), "*Break*\n");
    }
}

// No key is sent here, so a program that paused for one would run into the deadline of wait_exit.
// SIGTERM (15) has to give 143, SIGHUP (1) 129 and SIGQUIT (3) 131.
TEST(ProgramLife, TerminatingSignalsEndAtOnceWith128PlusTheSignal) {
    for (int number : {SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(number));
        PtySession session;
        ASSERT_TRUE(reach_menu(session));
        session.signal(number);
        expect_exit(session.wait_exit(), 128 + number);
        expect_terminal_given_back(session);
        EXPECT_EQ(session.stderr_text(), "");
    }
}

// How the child ends is left open, and only the state of the terminal counts. It can still be read
// after a crash because the session keeps its own descriptor of the slave side.
TEST(ProgramLife, CrashStillGivesTheTerminalBack) {
    for (int number : {SIGSEGV, SIGABRT}) {
        SCOPED_TRACE(strsignal(number));
        PtySession session;
        ASSERT_TRUE(reach_menu(session));
        session.signal(number);
        ASSERT_TRUE(session.wait_exit()); // killed by it, or ended by a sanitizer's report
        expect_terminal_given_back(session);
    }
}

// Once the master is closed nothing more can be read from the terminal, so the exit status is all
// that is checked: 129 is 128 + SIGHUP (1).
TEST(ProgramLife, ClosedTerminalCountsAsAHangup) {
    for (bool at_title : {true, false}) {
        SCOPED_TRACE(at_title ? "title wait" : "menu entry");
        PtySession session;
        ASSERT_TRUE(at_title ? reach_title(session) : reach_menu(session));
        session.hang_up();
        expect_exit(session.wait_exit(), 129);
    }
}

TEST(ProgramLife, StopFromOutsideGivesTheTerminalBackAndContinueRedraws) {
    PtySession session;
    ASSERT_TRUE(reach_menu(session));
    session.send("ab");
    ASSERT_TRUE(session.wait_for_text(20, 38, "ab"));

    session.signal(SIGTSTP);
    // Stopping is asynchronous, so the terminal is looked at only after the kernel reports the
    // child as stopped.
    ASSERT_TRUE(session.wait_until([&] { return session.process_state() == 'T'; }));
    // The child may have written its last bytes between the previous read and the stop. Without
    // this read the emulated screen could lag behind them.
    session.pump();
    expect_terminal_given_back(session);

    session.signal(SIGCONT);
    // The redraw can arrive in several reads, so all three signs must hold at once: the alternate
    // screen, the entry with its bracket at column 37 and the "ab" typed before the stop, and the
    // menu's prompt.
    ASSERT_TRUE(session.wait_until([&] {
        return session.alternate_screen() && session.text(20, 37, 3) == "[ab" &&
               session.screen_contains("PRESS THE APPROPRIATE NUMBER KEY");
    })) << session.screen_dump();
    EXPECT_FALSE(session.termios_restored());
    // Landing behind "ab" proves that the entry itself survived the stop, not just its picture.
    session.send("c");
    EXPECT_TRUE(session.wait_for_text(20, 38, "abc"));
}

// The terminal's open file is the shell's too: while ZORIX waits for a key it keeps the file
// status flags it found, and a signal (which makes a wait return at once) leaves none behind.
TEST(ProgramLife, WaitsBlockWithTheFileStatusFlagsTheTerminalHad) {
    PtySession session;
    ASSERT_TRUE(reach_menu(session));
    // The flags mean something only while the program sits in its wait, so that state is reached
    // before they are compared.
    ASSERT_TRUE(wait_until_blocked(session));
    EXPECT_EQ(session.file_status_flags(), session.initial_file_status_flags());

    // The resize delivers SIGWINCH in the middle of the wait. In 30x100 the program's screen is
    // shifted by (30-25)/2 = 2 rows and (100-80)/2 = 10 columns, yet (18, 23) stays valid because
    // wait_for_text adds the offsets.
    session.resize(30, 100);
    ASSERT_TRUE(session.wait_for_text(18, 23, "PRESS THE APPROPRIATE NUMBER KEY"))
        << session.screen_dump();
    ASSERT_TRUE(wait_until_blocked(session)) << "the wait after the signal does not block";
    EXPECT_EQ(session.file_status_flags(), session.initial_file_status_flags());
    session.send("a");
    EXPECT_TRUE(session.wait_for_text(20, 38, "a"));
}

TEST(ProgramLife, NormalEndGivesTheTerminalBackWithStatusZero) {
    // Declared before the session, the printer is destroyed after it and so outlives the child
    // that prints to it.
    PrinterPty printer;
    SessionOptions options;
    options.environment = {printer.setting()};
    PtySession session(options);
    ASSERT_TRUE(reach_menu(session));
    // Compressed labels, no copies: the shortest job to the closing question.
    session.send("3\r");
    ASSERT_TRUE(session.wait_for_screen_text("HOW MANY COPIES WOULD YOU LIKE?"));
    // The answer 0 and eight more Enters go out together and must carry the program to "IS THIS
    // OK?".
    session.send("0\r"s + std::string(8, '\r'));
    ASSERT_TRUE(session.wait_for_screen_text("IS THIS OK?")) << session.screen_dump();
    session.send("\r");
    ASSERT_TRUE(session.wait_for_screen_text("PRESS 'C' TO START")) << session.screen_dump();
    session.send("c\r");
    ASSERT_TRUE(session.wait_for_text(10, 20, "WOULD YOU LIKE TO PRINT ANY OTHER LABELS"))
        << session.screen_dump();
    session.send("n\r");
    ASSERT_TRUE(session.wait_for_screen_text("T H A N K S"));

    // No key follows the thanks: the program has to end by itself.
    expect_exit(session.wait_exit(), 0);
    expect_terminal_given_back(session);
    EXPECT_EQ(session.stderr_text(), "");
}

TEST(ProgramLife, FatalErrorReportIsRepeatedOnStandardError) {
    SessionOptions options;
    options.environment = {"ZORIX_LPT1=/nonexistent/lp0"};
    PtySession session(options);
    ASSERT_TRUE(reach_menu(session));
    ASSERT_TRUE(start_printing(session, {"0", {}, {}, "c"})) << session.screen_dump();
    ASSERT_TRUE(session.wait_for_screen_text("Hit any key to return to system"))
        << session.screen_dump();

    expect_exit(session.send_until_exit("x"), 68);
    expect_terminal_given_back(session);
    // rfind from position 0 can match only at the very start, so 0 means the report comes first.
    // The address behind it is not compared.
    EXPECT_EQ(session.stderr_text().rfind("Device unavailable in module ZORIX407 at address ", 0),
              0u)
        << session.stderr_text();
}

TEST(ProgramLife, StartIsRefusedWithTheReasonWhenTheTerminalCannotServe) {
    // The two flags come last and default to false, so a case names them only when it replaces a
    // standard stream with /dev/null.
    struct Refusal {
        const char* reason;
        std::string term;
        std::vector<std::string> environment;
        bool stdin_from_null = false;
        bool stdout_to_null = false;
    };
    const std::string remedy = "; run ZORIX in a terminal such as xterm";
    // An empty term leaves TERM out of the environment altogether. The last case then adds "TERM="
    // itself, which is how unset and empty are told apart.
    for (const Refusal& refusal : {
             Refusal{"standard input is not a terminal", "xterm", {}, true},
             Refusal{"standard output is not a terminal", "xterm", {}, false, true},
             Refusal{"TERM=dumb cannot position the cursor", "dumb", {}},
             Refusal{"TERM is not set, so the cursor cannot be positioned", "", {}},
             Refusal{"TERM is empty, so the cursor cannot be positioned", "", {"TERM="}},
         }) {
        SCOPED_TRACE(refusal.reason);
        SessionOptions options;
        options.term = refusal.term;
        options.environment = refusal.environment;
        options.stdin_from_null = refusal.stdin_from_null;
        options.stdout_to_null = refusal.stdout_to_null;
        PtySession session(options);
        expect_exit(session.wait_exit(), 1);
        // The advice about xterm is expected only behind reasons that begin with "TERM", not
        // behind those about a standard stream.
        const bool about_term = std::string_view(refusal.reason).starts_with("TERM");
        EXPECT_EQ(session.stderr_text(), "Error during run-time initialization\nzorix: "s +
                                             refusal.reason + (about_term ? remedy : "") + "\n");
        EXPECT_EQ(session.output(), "") << "the terminal was touched";
        // The session asks its own slave descriptor, so this works even where the child's input or
        // output was /dev/null.
        EXPECT_TRUE(session.termios_restored());
        EXPECT_EQ(session.file_status_flags(), session.initial_file_status_flags());
    }
}

// No pseudo-terminal is made here. env -i leaves TERM=xterm as the whole environment, so the
// terminal type cannot be the reason for the refusal.
TEST(ProgramLife, OutsideATerminalTheStartIsRefusedWithTheReason) {
    const testing::CommandOutcome outcome =
        testing::run_command(std::string("env -i TERM=xterm ") + ZORIX_BINARY);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
              "Error during run-time initialization\nzorix: standard input is not a terminal\n");
}

} // namespace
} // namespace zorix::e2e
