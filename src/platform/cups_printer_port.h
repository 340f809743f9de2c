// A CUPS queue as the printer: collected bytes go out as one raw job at each flush.
#pragma once

#include <memory>
#include <string>

#include "printer/printer_port.h"

namespace zorix {

// Defined only in builds with libcups (ZORIX_HAVE_CUPS).
//
// open() asks the server about the queue, so that a missing queue, an unreachable
// server or a queue that rejects jobs is reported at the first byte, before anything
// is collected. write_byte() only collects; flush() submits what was collected as one
// raw job; close() submits what is left and, as it cannot report any more, writes a
// failure to standard error.
std::unique_ptr<PrinterPort> make_cups_printer_port(std::string queue);

} // namespace zorix
