// Faults from outside the terminal, end to end: a terminating signal while stopped, standard
// error a closed pipe, every signal whose default action ends a process, and a paste far
// longer than an entry, whose refused batches ring the bell.
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/expected_screen.h"
#include "e2e/fault_helpers.h"
#include "e2e/pty_session.h"

namespace zorix::e2e {
namespace {

TEST(TerminalFaults, SigtermWhileStoppedEndsTheProgramOnceContinued) {
    PtySession session;
    ASSERT_TRUE(reach_menu(session));
    session.signal(SIGTSTP);
    ASSERT_TRUE(session.wait_until([&] { return session.process_state() == 'T'; }));
    session.signal(SIGTERM);
    session.signal(SIGCONT);
    expect_exit(session.wait_exit(), 128 + SIGTERM);
    expect_terminal_given_back(session);
}

TEST(TerminalFaults, StandardErrorAClosedPipeKeepsTheErrorCode) {
    SessionOptions options;
    options.environment = {"ZORIX_LPT1=/nonexistent/lp0"};
    PtySession session(options);
    ASSERT_TRUE(reach_menu(session));
    ASSERT_TRUE(start_printing(session, {"0", {}, {}, "c"})) << session.screen_dump();
    ASSERT_TRUE(session.wait_for_screen_text("Hit any key to return to system"));
    session.close_stderr(); // the report repeated there meets a pipe nobody reads
    expect_exit(session.send_until_exit("x"), 68);
    expect_terminal_given_back(session);
}

TEST(TerminalFaults, SigpipeAndSigxfszFromOutsideChangeNothing) {
    PtySession session;
    ASSERT_TRUE(reach_menu(session));
    session.signal(SIGPIPE);
    session.signal(SIGXFSZ);
    session.send("ab");
    ASSERT_TRUE(session.wait_for_text(20, 38, "ab")) << "the program went on";
    session.signal(SIGTERM);
    expect_exit(session.wait_exit(), 128 + SIGTERM);
}

struct FatalSignal {
    int number;
    bool crash; // the default action dumps core: the signal takes its course once restored
};

class EveryFatalSignal : public ::testing::TestWithParam<FatalSignal> {};

TEST_P(EveryFatalSignal, GivesTheTerminalBackBeforeTheProgramEnds) {
    const FatalSignal fatal = GetParam();
    PtySession session;
    ASSERT_TRUE(reach_menu(session));
    ASSERT_FALSE(session.termios_restored()) << "the program's terminal is not raw while it runs";
    session.signal(fatal.number);
    const auto status = session.wait_exit();
    ASSERT_TRUE(status) << "still running";
    if (!fatal.crash) {
        EXPECT_TRUE(status->exited) << "killed by signal " << status->code;
        EXPECT_EQ(status->code, 128 + fatal.number);
    }
    expect_terminal_given_back(session);
}

std::vector<FatalSignal> fatal_signals() {
    std::vector<FatalSignal> signals;
    for (int number : {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT})
        signals.push_back({number, false});
    signals.push_back({SIGRTMIN, false});
    signals.push_back({SIGRTMAX, false});
    for (int number : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGXCPU})
        signals.push_back({number, true});
    return signals;
}

INSTANTIATE_TEST_SUITE_P(Faults, EveryFatalSignal, ::testing::ValuesIn(fatal_signals()),
                         [](const auto& info) {
                             const int number = info.param.number;
                             if (number >= SIGRTMIN)
                                 return "Sigrtmin" + std::to_string(number - SIGRTMIN);
                             std::string name = sigabbrev_np(number);
                             for (std::size_t i = 1; i < name.size(); ++i)
                                 name[i] = char(std::tolower(name[i]));
                             return "Sig" + name;
                         });

// The read system calls a process has made, -1 when they cannot be read.
long reads_made(pid_t pid) {
    return testing::process_figure(pid, "io", "syscr");
}

TEST(TerminalFaults, PasteOfAHundredThousandCharactersRingsTheBellAtMostOnceARead) {
    PtySession session;
    ASSERT_TRUE(reach_menu(session));
    const long reads_before = reads_made(session.pid());
    std::string paste;
    while (paste.size() < 100'000)
        paste += char('a' + paste.size() % 26);
    session.send(paste);
    // Every refused batch asks for the bell; the terminal rings it once a screen update.
    ASSERT_TRUE(session.wait_until(
        [&] { return session.cursor_row() == 23 && session.cursor_column() > 30; }, 30s))
        << session.screen_dump();
    ASSERT_TRUE(wait_until_blocked(session, 500ms, 30s));
    session.pump();
    EXPECT_GE(session.bells(), 1);
    // However the terminal cuts the paste into reads (more of them on a busy machine), the
    // bell rings once a screen update at most, and a read brings one update.
    const long reads = reads_made(session.pid()) - reads_before;
    ASSERT_GE(reads_before, 0) << "no /proc/PID/io";
    EXPECT_LE(session.bells(), reads);
    session.signal(SIGTERM);
    expect_exit(session.wait_exit(), 128 + SIGTERM);
}

} // namespace
} // namespace zorix::e2e
