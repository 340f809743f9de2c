// A renderer that fails zorix, end to end: stand-ins for zorix-render that stop, stay silent,
// answer garbage or flood the port. Each failure is reported with its code at the next key
// wait, and a signal ends zorix within 2 seconds whatever the renderer does.
#include <chrono>
#include <csignal>
#include <string>

#include <gtest/gtest.h>

#include "e2e/expected_screen.h"
#include "e2e/fault_helpers.h"
#include "e2e/pty_session.h"
#include "e2e/virtual_printer_session.h"
#include "support/printer_test_stream.h"

namespace zorix::e2e {
namespace {

using namespace std::string_literals;
using Clock = std::chrono::steady_clock;

const std::string stopped = std::string(fake_ready) + "; kill -STOP $$; exec cat >/dev/null";
// Takes every request and answers none; a process of its own beside it.
const std::string silent = std::string(fake_ready) + "; sleep 1000 & exec cat >/dev/null";

class RendererFaults : public RenderedPrinterTest {
  protected:
    SessionOptions with_renderer(const std::string& script) {
        SessionOptions options = printing_to(setting);
        options.program = zorix_beside_fake_renderer(folder, script);
        return options;
    }
    std::string setting = "pdf:" + (folder / "labels.pdf").string();
};

struct BrokenRenderer {
    const char* name;
    std::string script;
    const char* message;
    int code;
    const char* reason;
};

void PrintTo(const BrokenRenderer& renderer, std::ostream* out) {
    *out << renderer.name;
}

class BrokenRendererEndToEnd : public RendererFaults,
                               public ::testing::WithParamInterface<BrokenRenderer> {};

TEST_P(BrokenRendererEndToEnd, IsReportedWithItsCodeAtTheNextKeyWait) {
    const BrokenRenderer& broken = GetParam();
    SessionOptions options = with_renderer(broken.script);
    // Under a memory limit, so that a port that takes an endless answer fails by itself.
    if (!built_with_address_sanitizer) {
        options.arguments = {"--as=1073741824", options.program};
        options.program = "/usr/bin/prlimit";
    }
    PtySession session(options);
    ASSERT_TRUE(reach_menu(session));
    ASSERT_TRUE(start_printing(session, {"0", {}, {}})) << session.screen_dump();
    const std::string report_start = broken.message + " in module ZORIX407 at address "s;
    // The renderer's 30-second limit, and room for a loaded machine.
    ASSERT_TRUE(session.wait_for_screen_text(report_start, 60s)) << session.screen_dump();
    expect_end_after_report(session, broken.message, broken.code,
                            "printer " + setting + ": " + broken.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Renderers, BrokenRendererEndToEnd,
    ::testing::Values(BrokenRenderer{"Stopped", stopped, "Device timeout", 24,
                                     "zorix-render did not answer for 30 seconds"},
                      BrokenRenderer{"Garbage",
                                     std::string(fake_ready) +
                                         "; printf 'no answer at all'; exec cat >/dev/null",
                                     "Device I/O error", 57, "a broken answer from zorix-render"},
                      // Announces an answer of 2 GiB and sends bytes without end.
                      BrokenRenderer{"Flooding",
                                     std::string(fake_ready) +
                                         R"(; printf 'w\000\000\000\200'; exec cat /dev/zero)",
                                     "Device I/O error", 57, "a broken answer from zorix-render"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SignalAtTheWait {
    const char* name;
    std::string script;
    int signal;
};

void PrintTo(const SignalAtTheWait& end, std::ostream* out) {
    *out << end.name;
}

class SignalAtTheWaitEndToEnd : public RendererFaults,
                                public ::testing::WithParamInterface<SignalAtTheWait> {};

TEST_P(SignalAtTheWaitEndToEnd, EndsWithinTwoSecondsNamingTheLostOutput) {
    PtySession session(with_renderer(GetParam().script));
    ASSERT_TRUE(reach_menu(session));
    ASSERT_TRUE(start_printing(session, {"0", {}, {}})) << session.screen_dump();
    ASSERT_TRUE(wait_until_blocked(session)) << "never waited for the renderer";
    const std::vector<pid_t> renderers = children_of(session.pid());
    ASSERT_EQ(renderers.size(), 1u);

    const auto signalled = Clock::now();
    session.signal(GetParam().signal);
    const auto status = session.wait_exit(2s);
    ASSERT_TRUE(status) << "still running 2 s after the signal";
    EXPECT_LT(Clock::now() - signalled, 2s);
    expect_exit(status, 128 + GetParam().signal);
    expect_terminal_given_back(session);
    EXPECT_EQ(session.stderr_text(),
              "zorix: printer " + setting + ": the last " +
                  std::to_string(testing::printer_test_stream.size()) +
                  " bytes printed are not in the file: zorix-render did not answer in time\n");
    // The renderer and what it started are gone.
    EXPECT_TRUE(session.wait_until([&] { return !process_group_alive(renderers[0]); }, 1s));
}

INSTANTIATE_TEST_SUITE_P(Renderers, SignalAtTheWaitEndToEnd,
                         ::testing::Values(SignalAtTheWait{"SilentAndSigterm", silent, SIGTERM},
                                           SignalAtTheWait{"StoppedAndSighup", stopped, SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorix::e2e
