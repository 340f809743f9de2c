// Reading what the tests' files and commands (pdfinfo, pdftotext) hold.
#pragma once

#include <string>

namespace zorix::testing {

std::string read_file(const std::string& path);
// What a command writes on its standard output.
std::string output_of(const std::string& command);

} // namespace zorix::testing
