// The size of the real terminal, and what it shows in place of the screen when it is
// smaller than 80x25.
#pragma once

#include <string>

#include "console/screen.h"

namespace zorix {

struct TerminalSize {
    int rows = screen_rows;
    int columns = screen_columns;
    bool fits() const { return rows >= screen_rows && columns >= screen_columns; }
    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// The window size of the terminal on `fd`; 80x25 when it reports none.
TerminalSize terminal_size(int fd);

// A notice asking for a larger window, centred in a terminal too small for the screen;
// everything else erased, the cursor hidden.
std::string too_small_notice(TerminalSize size);

} // namespace zorix
