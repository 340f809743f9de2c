// The printer test: its screen, its label, and the menu straight after it.
#include <gtest/gtest.h>

#include "expected_screens.h"
#include "session.h"

namespace zorix::testing {
namespace {

TEST(PrinterTest, TwiceInOneRunSendsTheSameLabelTwiceOverOneOpening) {
    Session session;
    session.title_key();
    session.enter("0");
    const std::size_t first_ready = session.enter("C");
    const std::size_t menu_after_first = session.enter("0");
    // The lower-case c starts the printing just as C does.
    const std::size_t second_ready = session.enter("c");
    const std::size_t menu_after_second = session.enter("");
    session.run_program();

    const std::vector<Span> screen = std::vector<Span>{printer_test_title} + printer_ready_box();
    EXPECT_TRUE(screen_is(session.screen_at(first_ready), screen));
    EXPECT_TRUE(screen_is(session.screen_at(second_ready), screen));
    EXPECT_TRUE(screen_is(session.screen_at(menu_after_first), menu_screen()));
    EXPECT_TRUE(screen_is(session.screen_at(menu_after_second), menu_screen()));
    // Two identical streams back to back, with nothing added between them; the port stays open
    // from the first test, hence one opening.
    EXPECT_EQ(session.printed(), printer_test_stream + printer_test_stream);
    EXPECT_EQ(session.run.port.opens, 1);
}

TEST(PrinterTest, PrinterNotReadyEndsTheProgramBeforeAnythingIsPrinted) {
    Session session;
    // The fault is set at byte 0, the first one sent, so nothing reaches the recorded bytes.
    session.run.port.fail_at(0, ErrorCode::DeviceTimeout);
    session.title_key();
    session.enter("0");
    session.enter("C");
    session.press(key("Enter")); // answers "Hit any key to return to system"
    // The exit status is the number of the error code, here DeviceTimeout.
    EXPECT_EQ(session.run_program(), 24);
    EXPECT_EQ(session.printed(), "");
    EXPECT_NE(session.run.message.find("Device timeout"), std::string::npos);
    // The Enter was read, so the program did wait for a key after its error report.
    EXPECT_TRUE(session.run.terminal.script_used_up());
}

} // namespace
} // namespace zorix::testing
