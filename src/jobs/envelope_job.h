// One envelope address label in double-width characters.
#pragma once

#include "console/text_console.h"
#include "printer/printer_channel.h"

namespace zorix {

// Runs the whole job and returns once the label has gone to the printer.
void run_envelope_job(TextConsole& console, PrinterChannel& printer);

} // namespace zorix
