// The command line: --help and --version, answered before the terminal is touched.
#pragma once

#include <optional>
#include <span>

namespace zorix {

// Answers the arguments after the program's name: the help or the version on standard
// output (exit status 0), a one-line usage on standard error for anything else (2).
// Nothing when there are no arguments: the program runs full screen.
std::optional<int> answer_command_line(std::span<char* const> arguments);

} // namespace zorix
