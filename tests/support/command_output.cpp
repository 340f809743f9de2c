#include "support/command_output.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace zorix::testing {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        ::pclose(pipe);
    }
    return out;
}

std::vector<std::string> pdf_text_lines(const std::string& path) {
    std::istringstream text(output_of("pdftotext -raw '" + path + "' - 2>/dev/null"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        if (const auto feed = line.find('\f'); feed != std::string::npos) line.erase(feed, 1);
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

} // namespace zorix::testing
