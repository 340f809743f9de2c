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

    // Raw mode and blocking descriptors; false when the terminal refuses them. Started or
    // continued in the background (`zorix &`, `bg`), the program is stopped by the kernel at
    // this change of the terminal's settings, with its whole process group, as the shell
    // expects; the continue's handler ends the call with EINTR, and it is tried again until
    // the shell has brought the program to the foreground. The kernel looks and stops in one
    // step, so that a `fg` that came first finds no stop. A terminating signal that came
    // before or meanwhile ends the program (ProgramEnd) first.
    bool take_over();
    // A signal came: the descriptors block again. Nothing when not taken.
    void block_again();
    // Default colours, the terminal's own cursor, the main screen, then the settings and
    // file status flags as found. Safe to call when not taken.
    void give_back();
    bool taken() const { return taken_; }

    // Whether the process group is in the terminal's foreground; also where the terminal has
    // no job control (it is no controlling terminal).
    static bool in_foreground();
    // Continued in the background after a stop it did not see (SIGSTOP, then `bg`): the
    // terminal is the shell's, which puts its own settings back, and is left as it is. Only
    // the file status flags are put back, which no stop comes of; a later take_over() waits
    // for the foreground.
    void leave_to_shell();

  private:
    TerminalMode() = default;

    termios saved_{};
    int saved_input_flags_ = 0;
    int saved_output_flags_ = 0;
    bool taken_ = false;
};

} // namespace zorix
