// The terminal ZORIX runs on, read from standard input and written to standard output, and
// what every part of the real terminal does on it: write bytes whole, and end the program
// when it has gone.
#pragma once

#include <string_view>
#include <unistd.h>

namespace zorix {

inline constexpr int terminal_input = STDIN_FILENO;
inline constexpr int terminal_output = STDOUT_FILENO;

// While running, a terminating signal or a terminal that has gone ends the program; while
// giving the terminal back, a write only gives up.
enum class WriteMode { Running, GivingBack };

// Writes everything, riding out partial writes, EINTR and a full buffer; false when it gave
// up.
bool write_to_terminal(std::string_view bytes, WriteMode mode);

// The terminal has gone (a hangup, the end of input, EIO): the program ends as on SIGHUP.
[[noreturn]] void terminal_gone();

} // namespace zorix
