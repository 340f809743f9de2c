// Job control through a real interactive shell on the pseudo-terminal: ZORIX started in the
// background, stopped from outside, ended by the shell's kill, each as the shell expects.
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/types.h>
#include <vector>

#include "e2e/expected_screen.h"
#include "e2e/fault_helpers.h"
#include "e2e/pty_session.h"

namespace zorix::e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view prompt = "$ ";
// The alternate screen, switched on and off: ZORIX taking the terminal and giving it back.
constexpr std::string_view take_over_sequence = "\x1b[?1049h";
constexpr std::string_view give_back_sequence = "\x1b[?1049l";

// An interactive bash, without the settings of any file, waiting at its prompt.
SessionOptions shell_options() {
    SessionOptions options;
    options.program = "/bin/bash";
    options.arguments = {"--norc", "--noprofile", "-i"};
    options.environment = {"PS1=$ "};
    options.stderr_to_pipe = false; // bash writes its prompt and job reports there
    return options;
}

// Runs `command` in the shell; the pid of the process it started, once it shows.
pid_t start_in_shell(PtySession& shell, const std::string& command) {
    shell.send(command + "\r");
    std::vector<pid_t> children;
    shell.wait_until([&] { return !(children = children_of(shell.pid())).empty(); });
    return children.empty() ? 0 : children.front();
}

// The shell reports what became of a job before a prompt, once it has seen it: Enter until
// the screen shows `report` after `command`.
bool shell_reports(PtySession& shell, std::string_view command, std::string_view report) {
    const auto shown = [&] {
        const std::string screen = shell.screen_dump();
        const auto at = screen.rfind(command);
        return at != std::string::npos && screen.find(report, at) != std::string::npos;
    };
    for (int prompt = 0; prompt < 20; ++prompt) {
        if (shell.wait_until(shown, 100ms)) return true;
        shell.send("\r");
    }
    return false;
}

// Ended: gone, or a zombie until the shell collects it.
bool ended(pid_t pid) {
    const char state = process_state(pid);
    return state == 0 || state == 'Z';
}

// Started in the background, or stopped from outside: the shell has the terminal, and the
// program waits stopped until the shell brings it to the foreground, also when the shell
// continues it in the background first.
TEST(JobControl, InTheBackgroundItWaitsStoppedUntilBroughtToTheForeground) {
    for (const bool started_in_background : {true, false}) {
        SCOPED_TRACE(started_in_background ? "zorix &" : "stopped with SIGTSTP");
        PtySession shell(shell_options());
        ASSERT_TRUE(shell.wait_for_screen_text(prompt));
        const pid_t zorix =
            start_in_shell(shell, std::string(ZORIX_BINARY) + (started_in_background ? " &" : ""));
        ASSERT_NE(zorix, 0);
        if (!started_in_background) {
            ASSERT_TRUE(reach_title(shell)) << shell.screen_dump();
            kill(zorix, SIGTSTP);
        }
        ASSERT_TRUE(shell.wait_until([&] { return process_state(zorix) == 'T'; }))
            << "not stopped: " << process_state(zorix);
        ASSERT_TRUE(shell.wait_until([&] { return !shell.alternate_screen(); }));
        shell.pump();
        const std::size_t before = shell.bytes_received();

        shell.send("bg\r");
        ASSERT_TRUE(shell_reports(shell, "$ bg", "Stopped")) << shell.screen_dump();
        ASSERT_TRUE(shell.wait_until([&] { return process_state(zorix) == 'T'; }));
        shell.pump();
        EXPECT_EQ(shell.output().find(take_over_sequence, before), std::string::npos)
            << "the terminal was taken from the background";

        shell.send("fg\r");
        ASSERT_TRUE(reach_title(shell)) << shell.screen_dump();
        shell.send(" ");
        ASSERT_TRUE(shell.wait_for_text(20, 37, "[ ]")) << shell.screen_dump();
        kill(zorix, SIGTERM);
        ASSERT_TRUE(shell.wait_until([&] { return !shell.alternate_screen(); }));
        shell.send("echo status=$?\r");
        EXPECT_TRUE(shell.wait_for_screen_text("status=143")) << shell.screen_dump();
    }
}

// However the program came to be stopped, the shell's kill (SIGTERM, then SIGCONT) ends it at
// once, and nothing is written to the terminal, the shell's by then.
TEST(JobControl, TheShellsKillEndsAStoppedJobAt128PlusTheSignalWithoutTheTerminal) {
    enum class Stop { StartedInTheBackground, Sigtstp, SigstopThenBg };
    for (const Stop stop : {Stop::StartedInTheBackground, Stop::Sigtstp, Stop::SigstopThenBg}) {
        SCOPED_TRACE(stop == Stop::StartedInTheBackground ? "zorix &"
                     : stop == Stop::Sigtstp              ? "SIGTSTP"
                                                          : "SIGSTOP, then bg");
        PtySession shell(shell_options());
        ASSERT_TRUE(shell.wait_for_screen_text(prompt));
        const bool in_background = stop == Stop::StartedInTheBackground;
        const pid_t zorix =
            start_in_shell(shell, std::string(ZORIX_BINARY) + (in_background ? " &" : ""));
        ASSERT_NE(zorix, 0);
        if (!in_background) {
            ASSERT_TRUE(reach_title(shell)) << shell.screen_dump();
            kill(zorix, stop == Stop::Sigtstp ? SIGTSTP : SIGSTOP);
        }
        ASSERT_TRUE(shell.wait_until([&] { return process_state(zorix) == 'T'; }));
        if (stop == Stop::SigstopThenBg) {
            // Continued where the shell has the terminal, it stops again before touching it.
            shell.send("bg\r");
            ASSERT_TRUE(shell.wait_for_screen_text("zorix &")) << shell.screen_dump();
            ASSERT_TRUE(shell.wait_until([&] { return process_state(zorix) == 'T'; }));
        } else {
            ASSERT_TRUE(shell.wait_until([&] { return !shell.alternate_screen(); }));
        }
        // The shell sends SIGCONT with its kill only to a job it knows is stopped: a kill
        // that comes before it has seen the stop leaves any program stopped.
        shell.send("jobs\r");
        ASSERT_TRUE(shell_reports(shell, "$ jobs", "Stopped")) << shell.screen_dump();
        shell.pump();
        const std::size_t before = shell.bytes_received();

        const auto sent = Clock::now();
        shell.send("kill %1\r");
        EXPECT_TRUE(shell.wait_until([&] { return ended(zorix); }, 2s)) << "still stopped";
        EXPECT_LT(Clock::now() - sent, 2s);
        EXPECT_TRUE(shell_reports(shell, "$ kill %1", "Exit 143")) << shell.screen_dump();
        for (const std::string_view sequence : {take_over_sequence, give_back_sequence})
            EXPECT_EQ(shell.output().find(sequence, before), std::string::npos)
                << "the terminal was touched on the way out";
    }
}

} // namespace
} // namespace zorix::e2e
