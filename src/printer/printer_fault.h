// A printer condition on its way up: the channel throws it at the job's printer call that
// met the condition, and the layer that knows the console turns it into the fatal report.
#pragma once

#include <source_location>

#include "printer/printer_port.h"

namespace zorix {

struct PrinterFault {
    PrinterCondition condition;
    // The job's printer_line or printer_spaces call; for a failed hand-over of collected
    // output (a spooler's submission, a file's write), the job's last printer call.
    std::source_location where;
};

} // namespace zorix
