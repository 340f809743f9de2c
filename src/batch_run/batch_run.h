// zorix --print: the labels of a file printed without the screens, for scripts and cron. The
// terminal is never touched; progress and every message go to standard error.
#pragma once

#include <string_view>

#include "batch/batch_request.h"

namespace zorix {

// Prints the labels of the request to the printer of `printer_setting` (ZORIX_LPT1, checked);
// returns the exit status: 0 when every label was printed, 1 for a label file that cannot be
// read or is refused (nothing printed), a printer condition's code, or 128 plus the signal
// that stopped it.
int run_batch(const BatchRequest& request, std::string_view printer_setting);

} // namespace zorix
