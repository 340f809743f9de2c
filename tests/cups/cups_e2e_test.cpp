// The built zorix printing to a private cupsd: a server that stops answering ends in a
// report or at a signal, never in a hang, and the screen, a stop and a resize go on
// meanwhile; a queue deleted between jobs is unavailable.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

#include "e2e/expected_screen.h"
#include "e2e/fault_helpers.h"
#include "e2e/pty_session.h"
#include "private_cups_server.h"
#include "support/printer_test_stream.h"

namespace zorix::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using testing::PrivateCupsServer;

const MenuJob printer_test{"0", std::nullopt, {}};

class CupsEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string reason = server.start(); !reason.empty())
            GTEST_SKIP() << "No private CUPS server for this test: " << reason;
        ASSERT_TRUE(server.add_queue("labels"));
    }

    SessionOptions printing_to_labels() const {
        SessionOptions options;
        options.environment = {"ZORIX_LPT1=cups:labels", "CUPS_SERVER=" + server.socket().string()};
        return options;
    }

    // "Hit any key" after a report for the printer test's "C" on row 16; the report's line.
    static std::string report_line(PtySession& session, std::chrono::milliseconds deadline) {
        if (!session.wait_for_text(20, 1, "Hit any key to return to system", deadline))
            return "no report: " + session.screen_dump();
        std::string line = session.text(18, 1, 80);
        line.erase(line.find_last_not_of(' ') + 1);
        return line;
    }

    PrivateCupsServer server;
};

TEST_F(CupsEndToEnd, StoppedServerAndSigtermEndsWithinTwoSeconds) {
    PtySession session(printing_to_labels());
    ASSERT_TRUE(reach_menu(session)) << session.screen_dump();
    server.stop();
    ASSERT_TRUE(start_printing(session, printer_test)) << session.screen_dump();
    ASSERT_TRUE(wait_until_blocked(session)) << "never waited on the server";

    const auto signalled = Clock::now();
    session.signal(SIGTERM);
    const auto status = session.wait_exit(2s);
    ASSERT_TRUE(status) << "still running 2 s after SIGTERM";
    EXPECT_LT(Clock::now() - signalled, 2s);
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 128 + SIGTERM);
    EXPECT_TRUE(session.termios_restored());
    EXPECT_FALSE(session.alternate_screen());
}

TEST_F(CupsEndToEnd, StoppedServerIsDeviceTimeoutWithin35Seconds) {
    PtySession session(printing_to_labels());
    ASSERT_TRUE(reach_menu(session)) << session.screen_dump();
    server.stop();
    const auto started = Clock::now();
    ASSERT_TRUE(start_printing(session, printer_test)) << session.screen_dump();

    const std::string report = report_line(session, 35s);
    EXPECT_LT(Clock::now() - started, 35s);
    EXPECT_TRUE(report.starts_with("Device timeout in module ZORIX407 at address ")) << report;
    const auto status = session.send_until_exit("x");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 24);
    EXPECT_EQ(session.stderr_text(), report + "\nzorix: CUPS queue \"labels\": server " +
                                         server.socket().string() + ": no answer for 30 seconds\n");
}

TEST_F(CupsEndToEnd, WhileTheServerIsSilentTheScreenIsShownAndStopAndResizeAct) {
    PtySession session(printing_to_labels());
    ASSERT_TRUE(reach_menu(session)) << session.screen_dump();
    server.stop();
    // "C" and Enter arrive together; the printer test's first byte then waits on the server.
    ASSERT_TRUE(start_printing(session, printer_test)) << session.screen_dump();
    ASSERT_TRUE(wait_until_blocked(session)) << "never waited on the server";
    const auto shows_answer = [&] {
        return session.text(16, 40, 3) == "[C]" && !session.cursor_visible() &&
               session.text(13, 32, 18) == "PRESS 'C' TO START";
    };
    EXPECT_TRUE(session.wait_until(shows_answer, 2s)) << session.screen_dump();

    session.signal(SIGTSTP);
    ASSERT_TRUE(session.wait_until([&] { return session.process_state() == 'T'; }, 2s))
        << "not stopped while waiting on the server";
    session.pump();
    expect_terminal_given_back(session);
    session.signal(SIGCONT);
    EXPECT_TRUE(session.wait_until([&] { return session.alternate_screen() && shows_answer(); }))
        << session.screen_dump();
    // Drawn again in the middle of the larger window.
    session.resize(30, 100);
    EXPECT_TRUE(session.wait_until(shows_answer, 2s)) << session.screen_dump();

    // The server answers again: the label is printed and the menu comes back.
    server.resume();
    EXPECT_TRUE(session.wait_for_screen_text("PRESS THE APPROPRIATE NUMBER KEY"))
        << session.screen_dump();
    EXPECT_EQ(server.jobs(), std::vector<std::string>{testing::printer_test_stream});
}

TEST_F(CupsEndToEnd, SigtermWhileStoppedInAServerWaitEndsOnceContinued) {
    PtySession session(printing_to_labels());
    ASSERT_TRUE(reach_menu(session)) << session.screen_dump();
    server.stop();
    ASSERT_TRUE(start_printing(session, printer_test)) << session.screen_dump();
    ASSERT_TRUE(wait_until_blocked(session)) << "never waited on the server";

    session.signal(SIGTSTP);
    ASSERT_TRUE(session.wait_until([&] { return session.process_state() == 'T'; }, 2s))
        << "not stopped while waiting on the server";
    session.signal(SIGTERM);
    session.signal(SIGCONT);
    const auto status = session.wait_exit(2s);
    ASSERT_TRUE(status) << "still running 2 s after SIGCONT";
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 128 + SIGTERM);
    expect_terminal_given_back(session);
    EXPECT_EQ(session.stderr_text(), "");
}

TEST_F(CupsEndToEnd, QueueDeletedAfterTheFirstJobIsDeviceUnavailable) {
    PtySession session(printing_to_labels());
    ASSERT_TRUE(reach_menu(session)) << session.screen_dump();
    ASSERT_TRUE(start_printing(session, printer_test)) << session.screen_dump();
    // The job goes to the server at the menu's key wait.
    ASSERT_TRUE(session.wait_for_text(18, 23, "PRESS THE APPROPRIATE NUMBER KEY"));
    ASSERT_EQ(server.jobs(), std::vector<std::string>{testing::printer_test_stream});
    ASSERT_TRUE(server.delete_queue("labels"));

    ASSERT_TRUE(start_printing(session, printer_test)) << session.screen_dump();
    // The second job is submitted at the next key wait, the menu's, and refused there.
    ASSERT_TRUE(session.wait_for_screen_text("Hit any key to return to system"))
        << session.screen_dump();
    expect_end_after_report(session, "Device unavailable", 68,
                            "CUPS queue \"labels\": The printer or class does not exist.");
}

} // namespace
} // namespace zorix::e2e
