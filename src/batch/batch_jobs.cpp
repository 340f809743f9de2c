/*
 * Turns a batch request into calls of the single jobs and describes the labels each job takes.
 * job_shape gives the line count and announced length a caller can check its records against;
 * print_batch relies on such records and reports progress after each job. The total it reports
 * comes from batch_label_count, so both must count labels alike.
 */
#include "batch/batch_jobs.h"

#include <array>

#include "jobs/envelope_job.h"
#include "jobs/printer_test.h"
#include "jobs/text_label_job.h"

namespace zorix {

namespace {

// Indexed by the numeric value of BatchJob, so the order must follow the enumerators.
constexpr std::array<std::string_view, 5> label_names = {"a test label", "a standard label",
                                                         "a double-size label",
                                                         "a compressed label", "an envelope label"};

// Standard is also the answer for the envelope and the printer test, so callers rule those out
// first.
constexpr LabelMode text_mode(BatchJob job) {
    switch (job) {
    case BatchJob::DoubleSize:
        return LabelMode::DoubleSize;
    case BatchJob::Compressed:
        return LabelMode::Compressed;
    default:
        return LabelMode::Standard;
    }
}

bool is_text_job(BatchJob job) {
    return job == BatchJob::Standard || job == BatchJob::DoubleSize || job == BatchJob::Compressed;
}

constexpr std::size_t envelope_lines = 4; // name, street, city and state, ZIP

} // namespace

JobShape job_shape(BatchJob job) {
    const std::string_view label = label_names[static_cast<std::size_t>(job)];
    if (is_text_job(job)) {
        const LabelMode mode = text_mode(job);
        return {label,
                std::size_t(label_line_count(mode)),
                {},
                std::size_t(announced_line_length(mode))};
    }
    if (job == BatchJob::Envelope)
        return {label, envelope_lines, "name, street, city and state, ZIP",
                std::size_t(announced_address_length())};
    return {label, 0, {}, 0};
}

// Negative copies count as 0, since a plain conversion to size_t would give a huge number. With 3
// records and 2 copies a text job makes 6 labels, the printer test 2.
std::size_t batch_label_count(const BatchRequest& request, std::size_t records) {
    const std::size_t copies = request.copies < 0 ? 0 : std::size_t(request.copies);
    return request.job == BatchJob::PrinterTest ? copies : records * copies;
}

std::size_t print_batch(const BatchRequest& request, std::span<const LabelLines> labels,
                        PrinterChannel& printer, BatchProgress& progress) {
    const std::size_t total = batch_label_count(request, labels.size());
    std::size_t printed = 0;
    // Each job is sent whole: a stop comes between jobs, never inside one, so that the
    // printer is never left in a job's character size.
    const auto job_done = [&](std::size_t job_labels) {
        printed += job_labels;
        progress.printed(printed, total);
    };
    if (request.job == BatchJob::PrinterTest) {
        for (int copy = 0; copy < request.copies && !progress.stop_requested(); ++copy) {
            print_test_label(printer);
            job_done(1);
        }
        return printed;
    }
    for (const LabelLines& lines : labels) {
        if (request.job == BatchJob::Envelope) {
            // The lines are indexed unchecked: a record must hold at least four.
            const EnvelopeAddress address{lines[0], lines[1], lines[2], lines[3]};
            for (int copy = 0; copy < request.copies; ++copy) {
                if (progress.stop_requested()) return printed;
                print_address(printer, address);
                job_done(1);
            }
            continue;
        }
        if (progress.stop_requested()) return printed;
        // The copies go out as one job, so a stop waits for the whole record. For 2 records and 3
        // copies progress reads 3 of 6, then 6 of 6, where envelopes advance by one.
        print_label_copies(printer, text_mode(request.job), request.copies, lines);
        job_done(std::size_t(request.copies));
    }
    return printed;
}

} // namespace zorix
