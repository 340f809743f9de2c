// zorix --print: the labels of a file printed without the screens, for scripts and cron. The
// terminal is never touched; progress and every message go to standard error.
#pragma once

#include <span>
#include <string_view>

namespace zorix {

// Runs the batch the arguments after the program's name ask for (asks_for_batch), printing
// to the printer of `printer_setting` (ZORIX_LPT1, checked); returns the exit status: 0 when
// every label was printed, 2 for wrong arguments, 1 for a label file that cannot be read or
// is refused (nothing printed), a printer condition's code, or 128 plus the signal that
// stopped it.
int run_batch(std::span<const std::string_view> arguments, std::string_view printer_setting);

} // namespace zorix
