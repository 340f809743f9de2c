// A whole 80x25 screen as a test expects it, painted like the program paints it, and
// the cells where the terminal shows something else.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "e2e/pty_session.h"

namespace zorix::e2e {

class ExpectedScreen {
  public:
    // Every cell blank in these colours.
    ExpectedScreen(int foreground, int background);
    // `text` from (row, column) on, in these colours.
    ExpectedScreen& put(int row, int column, std::u32string_view text, int foreground,
                        int background, bool blink = false);
    const Cell& at(int row, int column) const { return cells_[(row - 1) * 80 + column - 1]; }

  private:
    std::array<Cell, 25 * 80> cells_;
};

// The cells (up to a dozen) where the terminal differs, one a line; empty when none. A
// blank's foreground is not compared: it shows nothing.
std::string differences(const PtySession& session, const ExpectedScreen& expected);

// The finished title screen and the finished menu screen.
ExpectedScreen title_screen();
ExpectedScreen menu_screen();

// Waits for the title screen's key box; a key typed then ends the title wait.
bool reach_title(PtySession& session);
// From the start to the menu's answer entry, waiting for its cursor.
bool reach_menu(PtySession& session);

} // namespace zorix::e2e
