// Where the console and the printer meet: the printer's faults become the console's
// fatal error report, and the job the printer collected is handed over before every key
// wait.
#pragma once

#include <functional>

#include "console/text_console.h"
#include "printer/printer_channel.h"

namespace zorix {

// Runs `body` (the whole program, or a part of it in a test). A printer fault raised in
// it, also by a hand-over in one of the console's waits, ends the program with the fatal
// error report at the printer call that met it; the lines for standard error are the
// report and then "zorix: " with the condition's reason.
void run_with_printer(TextConsole& console, PrinterChannel& printer,
                      const std::function<void()>& body);

} // namespace zorix
