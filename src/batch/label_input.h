// A label file read whole and checked before anything is printed: its records as the job's
// labels, what keeps it from being printed, and what is printed but may not be meant.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_jobs.h"
#include "batch/batch_request.h"

namespace zorix {

// Something said of the input, for standard error after the file's name.
struct InputNotice {
    std::size_t record; // from 1
    std::size_t line;   // from 1; 0 for the record as a whole
    std::string text;

    // "record 2, line 1: " and the text.
    std::string message() const;
};

struct LabelInput {
    std::vector<LabelLines> labels;    // the records in order, each filled up with empty lines
    std::vector<InputNotice> problems; // any of them: nothing may be printed
    std::vector<InputNotice> warnings;
};

// Reads `bytes` (UTF-8, a byte-order mark at the start left out) in `format` as labels of
// `job`: a record's fields or a label's lines are its lines, in order; a record with fewer
// than the job's lines gets empty ones, as empty entries print. Problems: the CSV rules
// broken, more lines than the job has, and every line that label_line refuses. Warnings: a
// line longer than the job announces, and an empty CSV record.
LabelInput read_label_input(std::string_view bytes, InputFormat format, BatchJob job);

} // namespace zorix
