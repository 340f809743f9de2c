// Frames to terminal bytes: only the difference between what the terminal shows and
// the next frame, with the fewest moves and colour changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/screen.h"

namespace zorix {

// What the terminal shows, as far as the renderer knows.
struct Display {
    int rows = 25; // the terminal's size; a larger one centres the screen in the border colour
    int columns = 80;
    bool truecolor = false;              // the exact VGA palette instead of the 16 ANSI colours
    std::optional<Frame> frame;          // nothing: unknown, everything is drawn
    std::optional<std::uint8_t> colours; // the attribute whose SGR is in effect, when known
};

// The bytes that make the terminal show `next`; `display` becomes what it shows afterwards.
std::string render(Display& display, const Frame& next);

// The notice shown in place of the screen in a terminal smaller than 80x25.
std::string render_too_small(Display& display);

} // namespace zorix
