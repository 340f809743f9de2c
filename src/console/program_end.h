// The one way the program ends: thrown by the console's ends and by the platform,
// caught in main, which restores the platform and exits with `status`.
#pragma once

#include <string>

namespace zorix {

struct ProgramEnd {
    int status = 0;
    // Lines to repeat on standard error once the terminal is restored (the fatal
    // error report, "*Break*"), so that they outlive the alternate screen.
    std::string message;
};

namespace exit_status {
inline constexpr int normal = 0;
inline constexpr int startup_failure = 1;
inline constexpr int break_key = 130;
inline constexpr int signal_base = 128;
} // namespace exit_status

// The end that a terminating signal brings: at once, with 128 plus its number.
inline ProgramEnd signal_end(int signal) {
    return {exit_status::signal_base + signal, {}};
}

} // namespace zorix
