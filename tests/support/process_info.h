// What the kernel shows of a running process in /proc: its state, its children, and the
// figures it keeps of it (memory, system calls, context switches).
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace zorix::testing {

// The fields of /proc/PID/stat after the process's name, which may hold blanks and
// parentheses: its state letter first, then its parent and its process group. Empty when
// the process is gone.
std::string stat_fields(pid_t pid);
// A process's state letter (R, S, T for stopped, Z), 0 when it is gone.
char process_state(pid_t pid);
// The processes `pid` started that still run, its children (those of every thread).
std::vector<pid_t> children_of(pid_t pid);
// The number after "NAME:" in /proc/PID/FILE, as status's VmRSS (in KiB) or io's syscr; -1
// when there is none.
long process_figure(pid_t pid, std::string_view file, std::string_view name);

} // namespace zorix::testing
