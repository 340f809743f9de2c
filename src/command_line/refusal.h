// What a program says for arguments it cannot take.
#pragma once

#include <string>
#include <string_view>

namespace zorix::command_line {

// The exit status after a refusal, as GNU programs have it.
inline constexpr int wrong_arguments_status = 2;

// The lines for standard error: "zorix: unrecognized option '--bogus'", then
// "Try 'zorix --help' for more information.".
std::string refusal(std::string_view program, std::string_view problem);

} // namespace zorix::command_line
