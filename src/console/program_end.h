// The one way the program ends: thrown by the console's ends and by the platform,
// caught in main, which restores the platform and exits with `status`.
#pragma once

#include <source_location>
#include <string>

#include "console/error_code.h"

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

// The fatal error report's line: the code's message, the module and the failing call's
// address, "Device timeout in module ZORIX407 at address 1A2B:0C3D".
std::string fatal_error_line(ErrorCode code, std::source_location where);

// The end that a terminating signal brings: at once, with 128 plus its number.
inline ProgramEnd signal_end(int signal) {
    return {exit_status::signal_base + signal, {}};
}

} // namespace zorix
