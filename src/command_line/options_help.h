// The help's list of options, from a program's table.
#pragma once

#include <span>
#include <string>

#include "command_line/option_table.h"

namespace zorix::command_line {

// "Options:", then a line for each option the help shows: its spellings ("-h, --help",
// "    --dpi N"), and its words in a column two spaces after the longest spelling; a further
// line of its words starts in that column too.
std::string options_help(std::span<const OptionSpelling> table);

} // namespace zorix::command_line
