// Chooses the host printer for "LPT1" from the ZORIX_LPT1 setting.
#pragma once

#include <memory>
#include <string_view>

#include "ports/printer_setting.h"
#include "printer/printer_port.h"
#include "printer/printer_wait.h"

namespace zorix {

// The printer of a setting whose form check_printer_setting accepts: a device path,
// "cups:QUEUE" for a CUPS queue, "file:PATH" for a capture, or a printer that zorix-render
// draws: "pdf:PATH", "png:PATH", "cups+pdf:QUEUE". Empty means the default device. The
// port's waits for a busy printer go through `wait`, which must outlive it.
std::unique_ptr<PrinterPort> make_printer_port(std::string_view setting,
                                               PrinterWait& wait = no_printer_wait());

} // namespace zorix
