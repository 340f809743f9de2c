// Reading what the tests' files and commands (the programs, pdfinfo, pdftotext) hold.
#pragma once

#include <string>
#include <vector>

namespace zorix::testing {

std::string read_file(const std::string& path);
// What a command writes on its standard output.
std::string output_of(const std::string& command);

// What a command did: its exit status as the shell tells it (128 + N when signal N ended
// it), and what it wrote on its standard output and on its standard error.
struct CommandOutcome {
    int status = -1;
    std::string out;
    std::string err;
};
// Runs the shell command `command` with standard input from /dev/null unless it redirects
// it, standard output through a pipe unless it redirects it, and standard error into a file.
CommandOutcome run_command(const std::string& command);

// The lines of a PDF's text layer in the order they were printed, empty ones left out.
std::vector<std::string> pdf_text_lines(const std::string& path);

} // namespace zorix::testing
