#include "support/program_run.h"

#include "console/program_end.h"
#include "flow/program_flow.h"
#include "flow/run_with_printer.h"

namespace zorix::testing {

int ProgramRun::run(const std::function<void()>& body) {
    try {
        run_with_printer(console, printer, body);
        console.end_program();
    } catch (const ProgramEnd& end) {
        status = end.status;
        message = end.message;
    }
    printer.close();
    return status;
}

int ProgramRun::run_program() {
    return run([this] { zorix::run_program(console, printer); });
}

} // namespace zorix::testing
