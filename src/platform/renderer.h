// Frames to terminal bytes: only the difference between what the terminal shows and
// the next frame, with the fewest moves and colour changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/screen.h"
#include "platform/terminal_size.h"

namespace zorix {

struct TerminalAbilities {
    bool truecolor = false; // the exact VGA palette instead of the 16 ANSI colours
};

// What the terminal shows, as far as the renderer knows.
struct Shown {
    const Frame& frame;
    std::optional<std::uint8_t> colours; // the attribute whose SGR is in effect, when known
};

struct Rendered {
    std::string bytes;
    // The terminal then shows the next frame, with these colours in effect.
    std::optional<std::uint8_t> colours;
};

// The bytes that make a terminal of `size` (at least 80x25) show `next`, the screen centred
// in the border colour; nothing shown (after a resize or a continue) draws everything. Rows
// that `next` does not mark as changed must be as shown. The terminal's cursor ends at
// next's cursor position.
Rendered render(const TerminalAbilities& abilities, TerminalSize size, std::optional<Shown> shown,
                const Frame& next);

} // namespace zorix
