// A CUPS queue as the printer: collected bytes go out as one raw job at each flush.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "ports/cups_queue.h"
#include "printer/printer_port.h"

namespace zorix {

// Defined only in builds with the libcups headers (ZORIX_HAVE_CUPS).
//
// open() loads libcups (`library_file`) the first time and asks the server about the
// queue, so that a missing library or queue, an unreachable server or a queue that
// rejects jobs is reported at the first byte, before anything is collected. write_byte()
// only collects; flush() submits what was collected as one raw job; close() submits what
// is left and, as it cannot report any more, writes a failure to standard error. Every
// wait on the server ends at the answer limit or at a terminating signal, which open()
// and flush() turn into the program's end; while the server is silent, `wait` shows the
// screen and handles the terminal's signals.
std::unique_ptr<PrinterPort> make_cups_printer_port(
    std::string queue, std::chrono::seconds answer_limit = default_cups_answer_limit,
    const char* library_file = cups_library_file, PrinterWait& wait = no_printer_wait());

} // namespace zorix
