// One whole standard label job in a real terminal, from the title screen to the end,
// with a pseudo-terminal as the printer.
#include <gtest/gtest.h>

#include "e2e/pty_session.h"
#include "support/printer_lines.h"

namespace zorix::e2e {
namespace {

// Each step waits for its screen before typing, so a failure points at the screen that never came.
// The printer is declared before the session and therefore outlives it.
TEST(StandardJobEndToEnd, FromTitleToFarewellPrintsTheLabels) {
    PrinterPty printer;
    SessionOptions options;
    options.environment = {printer.setting()};
    PtySession session(options);

    ASSERT_TRUE(session.wait_for_text(2, 36, "Z O R I X")) << session.screen_dump();
    // A cell is glyph, foreground, background and blink, in PC colour numbers: here bright white
    // on green.
    EXPECT_EQ(session.cell(1, 1), (Cell{U'╔', 15, 2, false}));
    EXPECT_TRUE(session.wait_for_text(22, 26, "│ PRESS ANY KEY TO CONTINUE │"));
    session.send(" ");

    ASSERT_TRUE(session.wait_for_text(6, 37, "╡MENU╞")) << session.screen_dump();
    EXPECT_EQ(session.cell(6, 38), (Cell{U'M', 15, 3, false}));
    session.send("1");
    session.send(keys::enter);

    ASSERT_TRUE(session.wait_for_text(7, 23, "HOW MANY COPIES WOULD YOU LIKE?"))
        << session.screen_dump();
    EXPECT_EQ(session.cell(4, 61), (Cell{U'4', 15, 4, true}));
    // Two copies, which is why the printer must receive the label twice below.
    session.send("2\r");

    const std::vector<std::string> lines = {"ACME TOOLS", "12 HIGH ST", "", "SPRINGFIELD",
                                            "",           "",           "", "END"};
    // The prompt for the last line stands for the whole form being drawn.
    ASSERT_TRUE(session.wait_for_text(17, 5, "TEXT FOR LINE 8:")) << session.screen_dump();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const int row = 10 + int(k);
        ASSERT_TRUE(session.wait_until([&] { return session.cell(row, 22).background == 4; }))
            << "field of line " << k + 1 << "\n"
            << session.screen_dump();
        session.send(lines[k]);
        ASSERT_TRUE(session.wait_for_text(row, 22, lines[k])) << session.screen_dump();
        session.send(keys::enter);
    }

    ASSERT_TRUE(session.wait_for_text(11, 2, "║ THIS IS THE WAY THE ║")) << session.screen_dump();
    // The text starts at column 19 and five characters precede the entry, so its A is at column
    // 24, the cell checked next.
    EXPECT_EQ(session.text(3, 19, 17), "| * │ACME TOOLS  ");
    EXPECT_EQ(session.cell(3, 24), (Cell{U'A', 0, 7, false}));
    EXPECT_EQ(session.cell(13, 18), (Cell{U'Y', 15, 4, false}));
    session.send("\r");

    ASSERT_TRUE(session.wait_for_text(13, 28, "║ - PRESS 'C' TO START   ║"))
        << session.screen_dump();
    session.send("C\r");

    ASSERT_TRUE(session.wait_for_text(10, 20, "WOULD YOU LIKE TO PRINT ANY OTHER LABELS (Y/N)?"))
        << session.screen_dump();
    const std::string label = testing::printer_lines(lines) + "\r\n\r\n";
    // The question can appear before all the bytes have been read from the printer, so wait for
    // the length first; the comparison then catches wrong or extra bytes.
    EXPECT_TRUE(session.wait_until([&] { return printer.bytes().size() >= 2 * label.size(); }));
    EXPECT_EQ(printer.bytes(), label + label);
    session.send("N\r");

    ASSERT_TRUE(session.wait_for_text(16, 2, "T H A N K S")) << session.screen_dump();
    EXPECT_EQ(session.cell(12, 2).glyph, U'█');
    // The terminal checks below hold only once zorix has ended, so the exit comes first.
    const auto status = session.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
    EXPECT_TRUE(session.termios_restored());
    EXPECT_FALSE(session.alternate_screen());
    EXPECT_EQ(session.stderr_text(), "");
}

} // namespace
} // namespace zorix::e2e
