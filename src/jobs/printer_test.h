// The printer test: a fixed label in double-width characters to check the printer
// and the alignment of the stock.
#pragma once

#include "console/text_console.h"
#include "printer/printer_channel.h"

namespace zorix {

void run_printer_test(TextConsole& console, PrinterChannel& printer);

// The test label's print stream.
void print_test_label(PrinterChannel& printer);

} // namespace zorix
