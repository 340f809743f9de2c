// The command line of a run without the screens:
// zorix --print JOB [--copies N] [--format csv|text] [--check] [FILE | -].
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_request.h"

namespace zorix {

// What the command line gave for that run, as it was written.
struct BatchArguments {
    std::string_view job; // --print's value
    std::optional<std::string_view> copies, format;
    std::vector<std::string_view> files; // the arguments that are not options
    bool check = false;
};

// The request, or what is wrong with the arguments, for standard error after "zorix: ".
struct BatchOptions {
    std::optional<BatchRequest> request;
    std::string problem;
};

// The request the values ask for. Without FILE the labels come from standard input; the
// format is CSV for a name ending in ".csv" (any case), else text.
BatchOptions batch_request(const BatchArguments& arguments);

} // namespace zorix
