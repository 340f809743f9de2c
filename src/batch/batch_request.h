// What a run without the screens prints: the job, its copies and where its labels come from.
#pragma once

#include <cstdint>
#include <string>

namespace zorix {

// The menu's jobs, in the order of its answers 0 to 4.
enum class BatchJob { PrinterTest, Standard, DoubleSize, Compressed, Envelope };

// How the input holds its labels: CSV, a record a label and a field a line; or text, a line a
// label line and an empty line between labels.
enum class InputFormat { Csv, Text };

struct BatchRequest {
    BatchJob job = BatchJob::Standard;
    std::int16_t copies = 1;
    InputFormat format = InputFormat::Text;
    std::string file;   // "-" for standard input; empty for the printer test, which reads nothing
    bool check = false; // every printed line checked against the stock first
};

} // namespace zorix
