// The command line of a run without the screens:
// zorix --print MODE [--copies N] [--format csv|text] [FILE | -].
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "batch/batch_request.h"

namespace zorix {

// Whether the arguments after the program's name ask for that run: the first is --print.
bool asks_for_batch(std::span<const std::string_view> arguments);

// The request, or what is wrong with the arguments, for standard error after "zorix: ".
struct BatchOptions {
    std::optional<BatchRequest> request;
    std::string problem;
};

// Reads the arguments after the program's name, --print first. Options take their value as
// the next argument or after "=", in any order; "--" ends them. Without FILE the labels come
// from standard input; the format is CSV for a name ending in ".csv" (any case), else text.
BatchOptions read_batch_options(std::span<const std::string_view> arguments);

} // namespace zorix
