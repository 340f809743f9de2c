// Reading what the tests' files and commands (pdfinfo, pdftotext) hold.
#pragma once

#include <string>
#include <vector>

namespace zorix::testing {

std::string read_file(const std::string& path);
// What a command writes on its standard output.
std::string output_of(const std::string& command);
// The lines of a PDF's text layer in the order they were printed, empty ones left out.
std::vector<std::string> pdf_text_lines(const std::string& path);

} // namespace zorix::testing
