/*
 * Runs a job, the whole program or a batch against the run's own console and printer, and closes
 * the printer afterwards. Interactive runs turn the ProgramEnd exception into a stored status and
 * message.
 */
#include "support/program_run.h"

#include "batch/batch_jobs.h"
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
    // Reached after a normal return and after a ProgramEnd alike.
    printer.close();
    return status;
}

int ProgramRun::run_program() {
    return run([this] { zorix::run_program(console, printer); });
}

std::size_t ProgramRun::print_batch(const BatchRequest& request, std::string_view input) {
    struct Unstopped final : BatchProgress {
        bool stop_requested() override { return false; }
        void printed(std::size_t, std::size_t) override {}
    } progress;
    LabelInput labels;
    // The printer test reads no input, so its labels stay empty.
    if (request.job != BatchJob::PrinterTest) {
        labels = read_label_input(input, request.format, request.job);
        batch_problems = labels.problems;
        // One problem in the input stops the whole batch before the printer is touched.
        if (!batch_problems.empty()) return 0;
    }
    const std::size_t printed = zorix::print_batch(request, labels.labels, printer, progress);
    printer.flush();
    printer.close();
    return printed;
}

} // namespace zorix::testing
