/*
 * Builds both lines of a refusal as one string and leaves the printing to its caller.
 */
#include "command_line/refusal.h"

namespace zorix::command_line {

std::string refusal(std::string_view program, std::string_view problem) {
    const std::string name(program);
    return name + ": " + std::string(problem) + "\nTry '" + name +
           " --help' for more information.\n";
}

} // namespace zorix::command_line
