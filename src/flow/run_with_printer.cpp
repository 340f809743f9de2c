#include "flow/run_with_printer.h"

namespace zorix {

void run_with_printer(TextConsole& console, PrinterChannel& printer,
                      const std::function<void()>& body) {
    // The hook runs before a wait shows the screen or reads a key, so a fault from it
    // unwinds past a wait that has done nothing yet: the report goes over the same screen.
    console.set_before_wait([&printer] { printer.flush(); });
    try {
        body();
    } catch (const PrinterFault& fault) {
        console.report_fatal_error(fault.code, fault.where);
    }
}

} // namespace zorix
