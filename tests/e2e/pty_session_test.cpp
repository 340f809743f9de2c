// The harness itself, on a shell: cells and colours as libvterm reads them, typed keys,
// the termios check and exit statuses.
#include "e2e/pty_session.h"

#include <csignal>
#include <gtest/gtest.h>

namespace zorix::e2e {
namespace {

SessionOptions shell(std::string script) {
    SessionOptions options;
    options.program = "/bin/sh";
    options.arguments = {"-c", std::move(script)};
    return options;
}

TEST(PtySession, ReadsGlyphsColoursAndEchoOfTypedKeys) {
    PtySession session(
        shell(R"(printf '\033[91;44mA\033[5;97;100mB\033[0m'; stty raw -echo; exec cat)"));
    ASSERT_TRUE(session.wait_for_text(1, 1, "AB")) << session.screen_dump();
    EXPECT_EQ(session.cell(1, 1), (Cell{U'A', 12, 1, false}));
    EXPECT_EQ(session.cell(1, 2), (Cell{U'B', 15, 8, true}));
    EXPECT_EQ(session.cell(1, 3).foreground, -1);

    // stty runs after the printf, so wait until raw mode is on before typing.
    ASSERT_TRUE(session.wait_until([&] { return !(session.current_termios().c_lflag & ECHO); }));
    session.send(keys::e_acute);
    ASSERT_TRUE(session.wait_for_text(1, 3, "é")) << session.screen_dump();
    EXPECT_EQ(session.cursor_column(), 4);
    EXPECT_FALSE(session.termios_restored());

    session.signal(SIGTERM);
    const auto status = session.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->exited);
    EXPECT_EQ(status->code, SIGTERM);
}

TEST(PtySession, CapturesStandardErrorAndExitStatus) {
    PtySession session(shell("echo oops >&2; exit 3"));
    const auto status = session.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 3);
    EXPECT_EQ(session.stderr_text(), "oops\n");
    EXPECT_TRUE(session.termios_restored());
}

TEST(PtySession, CentresTheScreenCoordinatesInALargerTerminal) {
    SessionOptions options = shell(R"(printf '\033[3;11HX'; exec sleep 10)");
    options.rows = 30;
    options.columns = 100;
    PtySession session(options);
    ASSERT_TRUE(session.wait_for_text(1, 1, "X")) << session.screen_dump();
    EXPECT_EQ(session.terminal_cell(3, 11).glyph, U'X');
}

} // namespace
} // namespace zorix::e2e
