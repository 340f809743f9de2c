// The terminal taken over and given back: raw mode while ZORIX runs, and the settings as
// found put back at every end, a crash included.
//
// While taken, the descriptors block, so that a key costs one read and its echo one write.
// Every signal that sets a flag makes them non-blocking (from the handler), so that a read
// or write entered after the flags were looked at returns at once instead of missing the
// signal; the waits make them block again before they look at the flags.
#pragma once

#include <optional>
#include <string_view>
#include <termios.h>

#include "signals/signals.h"

namespace zorix {

// The alternate screen, then the cursor hidden: sent first once the terminal is taken over.
inline constexpr std::string_view take_over_sequence = "\x1b[?1049h\x1b[?25l";

class TerminalMode {
  public:
    // The terminal's settings as found, which a crash puts back too (through `handlers`);
    // nothing when they cannot be read.
    static std::optional<TerminalMode> found(signals::Handlers& handlers);

    // Raw mode and blocking descriptors; false when the terminal refuses them.
    bool take_over();
    // A signal came: the descriptors block again. Nothing when not taken.
    void block_again();
    // Default colours, the terminal's own cursor, the main screen, then the settings and
    // file status flags as found. Safe to call when not taken.
    void give_back();
    bool taken() const { return taken_; }

  private:
    TerminalMode() = default;

    termios saved_{};
    int saved_input_flags_ = 0;
    int saved_output_flags_ = 0;
    bool taken_ = false;
};

} // namespace zorix
