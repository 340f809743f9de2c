// A CUPS queue as the printer: collected bytes go out as one raw job at each flush.
#pragma once

#include <memory>
#include <string>

#include "printer/printer_port.h"

namespace zorix {

std::unique_ptr<PrinterPort> make_cups_printer_port(std::string queue);

} // namespace zorix
