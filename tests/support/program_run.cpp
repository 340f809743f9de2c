#include "support/program_run.h"

#include "console/program_end.h"
#include "flow/program_flow.h"

namespace zorix::testing {

int ProgramRun::run_program() {
    return run([this] { zorix::run_program(console, printer); });
}

} // namespace zorix::testing
