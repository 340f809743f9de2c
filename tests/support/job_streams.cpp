/*
 * Runs the label, envelope and printer test jobs in the process and returns the bytes their port
 * received. Each function queues all the typed entries first, in the order the job asks for them,
 * because the run then goes through without a pause for more.
 */
#include "support/job_streams.h"

#include "jobs/envelope_job.h"
#include "jobs/printer_test.h"
#include "support/program_run.h"

namespace zorix::testing {

std::string label_job_stream(LabelMode mode, const std::vector<std::string>& lines, int copies) {
    ProgramRun run;
    run.terminal.enter(std::to_string(copies));
    // Every line of the mode needs an entry, or the later answers would land on the wrong
    // questions. With two lines in double size, two empty entries follow; lines beyond the count
    // are ignored.
    const std::size_t line_count = mode == LabelMode::DoubleSize ? 4 : 8;
    for (std::size_t i = 0; i < line_count; ++i)
        run.terminal.enter(i < lines.size() ? lines[i] : "");
    run.terminal.enter("").enter("C");
    run.run([&] { run_text_label_job(run.console, run.printer, mode); });
    return run.port.bytes;
}

std::string envelope_job_stream(const std::string& name, const std::string& street,
                                const std::string& city_state, const std::string& zip) {
    ProgramRun run;
    run.terminal.enter(name).enter(street).enter(city_state).enter(zip).enter("").enter("C");
    run.run([&] { run_envelope_job(run.console, run.printer); });
    return run.port.bytes;
}

std::string printer_test_job_stream() {
    ProgramRun run;
    run.terminal.enter("C");
    run.run([&] { run_printer_test(run.console, run.printer); });
    return run.port.bytes;
}

} // namespace zorix::testing
