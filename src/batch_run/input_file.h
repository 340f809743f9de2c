// A label file read whole, so that all of it is checked before the first byte is printed.
#pragma once

#include <string>

namespace zorix {

struct InputFile {
    std::string bytes;
    std::string problem; // the system's words when it could not be read
};

// The file at `path`, or standard input for "-".
InputFile read_input_file(const std::string& path);

} // namespace zorix
