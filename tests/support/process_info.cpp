/*
 * Reads a process's state, children and figures from its files under /proc. Nothing is kept
 * between calls, so each answer is a fresh look, and a process that has gone gives an empty or
 * marked result.
 */
#include "support/process_info.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zorix::testing {

namespace {

std::string proc_path(pid_t pid, std::string_view file) {
    return "/proc/" + std::to_string(pid) + "/" + std::string(file);
}

} // namespace

std::string stat_fields(pid_t pid) {
    std::ifstream stat(proc_path(pid, "stat"));
    std::string line;
    std::getline(stat, line);
    // The last parenthesis ends the name even if the name holds one: "7 (a) b) S 1" gives "S 1".
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? "" : line.substr(close + 2);
}

char process_state(pid_t pid) {
    const std::string fields = stat_fields(pid);
    return fields.empty() ? 0 : fields[0];
}

std::vector<pid_t> children_of(pid_t pid) {
    std::vector<pid_t> children;
    std::error_code missing;
    for (const auto& thread :
         std::filesystem::directory_iterator(proc_path(pid, "task"), missing)) {
        std::ifstream in(thread.path() / "children");
        for (pid_t child; in >> child;)
            children.push_back(child);
    }
    return children;
}

long process_figure(pid_t pid, std::string_view file, std::string_view name) {
    std::ifstream figures(proc_path(pid, file));
    // The colon must follow the name at once, so "Vm" does not match "VmRSS:". strtol skips the
    // blanks and stops before a unit.
    for (std::string line; std::getline(figures, line);)
        if (line.size() > name.size() && line.starts_with(name) && line[name.size()] == ':')
            return std::strtol(line.c_str() + name.size() + 1, nullptr, 10);
    return -1;
}

} // namespace zorix::testing
