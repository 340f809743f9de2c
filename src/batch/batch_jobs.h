// The jobs of a run without the screens: each sends exactly what the menu's job sends for the
// same lines and copies, through the same code.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_request.h"
#include "printer/printer_channel.h"

namespace zorix {

// What a job's labels are, for the input's checks and their messages.
struct JobShape {
    std::string_view label;       // "a standard label", for messages
    std::size_t line_count;       // the lines a label has; none for the printer test
    std::string_view lines_are;   // what each line holds, where the job names them
    std::size_t announced_length; // the maximum line length the job's screen announces
};
JobShape job_shape(BatchJob job);

// One label's lines in code page 437, the job's line count of them.
using LabelLines = std::vector<std::string>;

// What the printing asks of the run around it.
class BatchProgress {
  public:
    virtual ~BatchProgress() = default;
    // Asked before each job: true stops the batch there.
    virtual bool stop_requested() = 0;
    // A job has been sent: `labels` of the batch's `total` are printed.
    virtual void printed(std::size_t labels, std::size_t total) = 0;
};

// The labels the batch prints: the text jobs print `copies` of each label, the envelope job
// is sent `copies` times for each address and the printer test `copies` times.
std::size_t batch_label_count(const BatchRequest& request, std::size_t records);

// Sends the jobs in order, one text label job for each record (with the copies), the
// envelope job `copies` times for each record, or the printer test `copies` times; returns
// the labels printed, fewer when asked to stop. A printer condition is thrown as a
// PrinterFault.
std::size_t print_batch(const BatchRequest& request, std::span<const LabelLines> labels,
                        PrinterChannel& printer, BatchProgress& progress);

} // namespace zorix
