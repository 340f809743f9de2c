/*
 * Turns key scripts into arrivals, where press starts one with the first key and also adds the
 * rest, and letters the screen rows so that scrolling shows.
 */
#include "console_fixture.h"

namespace zorix::testing {

void ConsoleTest::arrive(std::string_view script) {
    const auto all = keys(script);
    if (all.empty()) return;
    terminal.press(all.front());
    for (std::size_t i = 1; i < all.size(); ++i)
        terminal.also(all[i]);
}

// Moves the cursor and prints in the current colour, so callers set their own position afterwards.
void ConsoleTest::mark_rows() {
    for (int r = 1; r <= screen_rows; ++r) {
        console.locate(r, 1);
        console.print_text(std::string(1, static_cast<char>('A' + r - 1)), PrintEnding::StayOnLine);
    }
}

} // namespace zorix::testing
