// Frames to terminal bytes: only the difference between what the terminal shows and
// the next frame, with the fewest moves and colour changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/screen.h"
#include "terminal/terminal_size.h"

namespace zorix {

struct TerminalAbilities {
    bool truecolor = false; // the exact VGA palette instead of the 16 ANSI colours
};

// What the terminal shows, as far as the screen writer knows.
struct ShownScreen {
    const Frame& frame;
    std::optional<std::uint8_t> colours; // the attribute whose SGR is in effect, when known
};

// Appends to `bytes` what makes a terminal of `size` (at least 80x25) show `next`, the screen
// centred in the border colour; nothing shown (after a resize or a continue) draws everything.
// Cells that `next` does not mark as written must be as shown. The terminal's cursor ends at
// next's cursor position. Returns the attribute whose colours are then in effect, when known.
std::optional<std::uint8_t> write_screen(const TerminalAbilities& abilities, TerminalSize size,
                                         std::optional<ShownScreen> shown, const Frame& next,
                                         std::string& bytes);

} // namespace zorix
