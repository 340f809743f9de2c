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
    // The terminal size `frame` was drawn at: when rows or columns differ, everything is drawn.
    int drawn_rows = 0;
    int drawn_columns = 0;
};

// The bytes that make the terminal show `next`; `display` becomes what it shows afterwards.
// The terminal's cursor ends at next's cursor position. A terminal smaller than 80x25 gets
// the notice of render_too_small instead.
std::string render(Display& display, const Frame& next);

// The notice shown in place of the screen in a terminal smaller than 80x25; the cursor hidden.
// Leaves `display.frame` empty, so the next render draws everything.
std::string render_too_small(Display& display);

} // namespace zorix
