// The notice a terminal too small for the screen shows in its place.
#include "terminal/terminal_size.h"

#include <gtest/gtest.h>

#include <string>

#include "vt_model.h"

namespace zorix {
namespace {

TEST(TerminalSize, FitsFrom80x25) {
    // Rows come first in the braces, columns second. The extra parentheses keep the macro from
    // splitting its argument at the comma.
    EXPECT_TRUE((TerminalSize{25, 80}.fits()));
    EXPECT_TRUE((TerminalSize{40, 132}.fits()));
    EXPECT_FALSE((TerminalSize{24, 80}.fits()));
    EXPECT_FALSE((TerminalSize{25, 79}.fits()));
}

TEST(TerminalSize, TooSmallTerminalGetsTheNotice) {
    // The last size is only one row short, and 5x20 still has to show the program's name.
    for (const auto& [rows, columns] : {std::pair{20, 70}, std::pair{5, 20}, std::pair{24, 80}}) {
        SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
        testing::Vt small(rows, columns);
        small.apply(too_small_notice({rows, columns}));
        EXPECT_EQ(small.problems(), std::vector<std::string>{});
        EXPECT_FALSE(small.cursor_visible());
        std::string shown;
        for (int row = 1; row <= rows; ++row) {
            // Rows are joined without a break, so a phrase that runs on from the last column is
            // still found.
            for (int column = 1; column <= columns; ++column)
                shown += small.at(row, column).glyph;
        }
        EXPECT_NE(shown.find("ZORIX"), std::string::npos);
        // The size, such as "(this one is 70x20)", is required only from 70 columns up.
        if (columns >= 70) {
            EXPECT_NE(shown.find("(this one is " + std::to_string(columns) + "x" +
                                 std::to_string(rows) + ")"),
                      std::string::npos);
        }
        // Vt shows '?' in cells never drawn, so the notice itself cannot contain one.
        EXPECT_EQ(shown.find('?'), std::string::npos) << "every cell erased";
    }
}

} // namespace
} // namespace zorix
