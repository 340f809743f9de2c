#include "flow/run_with_printer.h"

#include "console/program_end.h"

namespace zorix {

void run_with_printer(TextConsole& console, PrinterChannel& printer,
                      const std::function<void()>& body) {
    // The hook runs before a wait shows the screen or reads a key, so a fault from it
    // unwinds past a wait that has done nothing yet: the report goes over the same screen.
    console.set_before_wait([&printer] { printer.flush(); });
    try {
        body();
    } catch (const PrinterFault& fault) {
        try {
            console.report_fatal_error(fault.condition.code, fault.where);
        } catch (ProgramEnd& end) {
            // On standard error the report is followed by what failed, in the system's words.
            end.message += "\nzorix: " + fault.condition.reason;
            throw;
        }
    }
}

} // namespace zorix
