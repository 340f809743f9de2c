// Chooses the host printer for "LPT1" from the ZORIX_LPT1 setting.
#pragma once

#include <memory>
#include <string_view>

#include "platform/printer_setting.h"
#include "printer/printer_port.h"

namespace zorix {

// A device path, or "cups:QUEUE" for a CUPS queue; empty means the default device.
std::unique_ptr<PrinterPort> make_printer_port(std::string_view setting);

} // namespace zorix
