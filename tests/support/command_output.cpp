/*
 * Runs shell commands through popen and gathers what they write. Standard output comes back
 * through the pipe, while standard error goes by way of a file in a temporary folder, so the two
 * stay apart. The PDF reader builds on the same path with pdftotext.
 */
#include "support/command_output.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "support/temporary_folder.h"

namespace zorix::testing {

namespace {

// Reads the pipe to its end; the command's wait status from pclose.
int read_to_end(FILE* pipe, std::string& out) {
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, got);
    // Closes the caller's pipe, which must not be used again, and waits for the command to end.
    return ::pclose(pipe);
}

} // namespace

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    // A file that is missing or empty adds nothing, so the result is an empty string.
    content << in.rdbuf();
    return content.str();
}

std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) read_to_end(pipe, out);
    return out;
}

CommandOutcome run_command(const std::string& command) {
    // Has to live until the error file has been read below.
    const TemporaryFolder folder;
    const std::string err = folder.path("stderr");
    CommandOutcome outcome;
    // A group, so that the redirections are the whole command's and its own come after them.
    FILE* pipe = ::popen(("{ " + command + "\n} </dev/null 2>'" + err + "'").c_str(), "r");
    if (!pipe) return outcome;
    const int status = read_to_end(pipe, outcome.out);
    // If the shell itself is ended by a signal, the status stays -1.
    if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    outcome.err = read_file(err);
    return outcome;
}

std::vector<std::string> pdf_text_lines(const std::string& path) {
    std::istringstream text(output_of("pdftotext -raw '" + path + "' - 2>/dev/null"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        // The form feed that ends a page stands before the next page's first line: "\fTWO" becomes
        // "TWO", and the last one alone becomes an empty line, which is dropped.
        if (const auto feed = line.find('\f'); feed != std::string::npos) line.erase(feed, 1);
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

} // namespace zorix::testing
