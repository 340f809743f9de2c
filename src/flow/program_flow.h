// The program's spine: title screen, the main loop over the menu, the closing
// question and the farewell screen.
#pragma once

#include "console/text_console.h"
#include "printer/printer_channel.h"

namespace zorix {

void run_program(TextConsole& console, PrinterChannel& printer);

} // namespace zorix
