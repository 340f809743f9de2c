// The title and menu screens as a real terminal shows them, in terminals of every size.
#include <gtest/gtest.h>

#include "e2e/expected_screen.h"
#include "e2e/pty_session.h"

namespace zorix::e2e {
namespace {

SessionOptions sized(int rows, int columns) {
    SessionOptions options;
    options.rows = rows;
    options.columns = columns;
    return options;
}

bool shows(PtySession& session, const ExpectedScreen& expected) {
    return session.wait_until([&] { return differences(session, expected).empty(); });
}

TEST(Screens, TitleAndMenuCellByCellInBothColourModes) {
    for (const char* colorterm : {"", "truecolor"}) {
        SCOPED_TRACE(std::string("COLORTERM=") + colorterm);
        SessionOptions options;
        options.environment = {std::string("COLORTERM=") + colorterm};
        PtySession session(options);
        EXPECT_TRUE(shows(session, title_screen())) << differences(session, title_screen());
        EXPECT_FALSE(session.cursor_visible());

        session.send("x");
        EXPECT_TRUE(shows(session, menu_screen())) << differences(session, menu_screen());
        EXPECT_TRUE(session.cursor_visible());
        EXPECT_EQ(session.cursor_shape(), cursor_underline);
        EXPECT_EQ(session.cursor_row(), 20);
        EXPECT_EQ(session.cursor_column(), 38);
        // The exact VGA palette is what makes the truecolor cells map back to PC colours.
        EXPECT_EQ(session.output().find("48;2;") != std::string::npos, *colorterm != 0);
    }
}

TEST(Screens, LargerTerminalCentresTheScreenInTheBorderColour) {
    PtySession session(sized(30, 100));
    ASSERT_TRUE(shows(session, title_screen())) << differences(session, title_screen());
    // The title box is green; the border around it shows the border colour, blue.
    for (int row : {1, 2, 3, 4, 5, 28, 29, 30})
        for (int column : {1, 10, 91, 100}) {
            SCOPED_TRACE(testing::Message() << row << "," << column);
            EXPECT_EQ(session.terminal_cell(row, column).background, 1);
        }
    EXPECT_EQ(session.terminal_cell(3, 11).glyph, U'╔');

    // A resize draws everything again, in the new place.
    session.send("x");
    ASSERT_TRUE(shows(session, menu_screen())) << differences(session, menu_screen());
    session.resize(25, 80);
    EXPECT_TRUE(shows(session, menu_screen())) << differences(session, menu_screen());
    EXPECT_EQ(session.cursor_row(), 20);
    EXPECT_EQ(session.cursor_column(), 38);
}

TEST(Screens, SmallTerminalShowsANoticeAndKeepsTypedKeysUntilLargeEnough) {
    PtySession session(sized(20, 70));
    ASSERT_TRUE(session.wait_until([&] { return session.bytes_received() > 0; }));
    ASSERT_TRUE(session.wait_for_quiet(200ms));
    EXPECT_FALSE(session.screen_contains("Z O R I X")) << session.screen_dump();
    EXPECT_NE(session.screen_dump().find_first_not_of(" \n"), std::string::npos)
        << "no notice shown";

    // The key waits: the title screen is not even shown, let alone left.
    session.send("x");
    ASSERT_TRUE(session.wait_for_quiet(200ms));
    EXPECT_FALSE(session.screen_contains("MENU"));

    session.resize(25, 80);
    EXPECT_TRUE(shows(session, menu_screen())) << differences(session, menu_screen());
}

} // namespace
} // namespace zorix::e2e
