// Helpers the end-to-end tests share: a running process's descriptors, memory, state and
// children, zorix printing to a printer setting, a job driven through its screens, how the program
// ended, the code page 437 characters as a terminal sends and shows them, and the terminal as the
// program found it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "e2e/pty_session.h"
#include "support/process_info.h"
#include "support/sanitizers.h"

namespace zorix::e2e {

using testing::built_with_address_sanitizer;
using testing::children_of;
using testing::process_state;

// The number of open file descriptors of a process, and its resident memory in KiB.
int open_descriptors(pid_t pid);
long resident_kib(pid_t pid);

// Waits until the process has slept without a break for `steady`: blocked in a wait.
bool wait_until_blocked(PtySession& session, Deadline steady = 300ms,
                        Deadline deadline = default_deadline);

// zorix with ZORIX_LPT1=`setting`.
SessionOptions printing_to(const std::string& setting);

// One job from the menu's answer to the "C" that starts its printing.
struct MenuJob {
    std::string menu_answer;           // "0" the printer test, "1"-"3" text labels, else envelope
    std::optional<std::string> copies; // typed for the text labels
    std::vector<std::string> entries;  // as the terminal sends them
    std::string start_answer = "C";    // sent together with its Enter, as typed ahead
};
// Answers each screen once it shows, up to the printer-ready question or through it; false
// when one did not come.
bool reach_printer_ready(PtySession& session, const MenuJob& job);
bool start_printing(PtySession& session, const MenuJob& job);

// The UTF-8 a terminal sends for the character with code page 437 code `code` (1, 4, 15-17,
// 19, 22-26 and 32-255), and the glyph the screen shows for it.
std::string typed_utf8(unsigned char code);
std::string shown_utf8(unsigned char code);

// The program ended by itself (no signal killed it) with exit status `code`.
void expect_exit(const std::optional<ExitStatus>& status, int code);
// With a fatal error report of `message` shown: a key ends the program with exit status
// `code`, and standard error repeats the report and ends with "zorix: `reason`".
void expect_end_after_report(PtySession& session, const std::string& message, int code,
                             const std::string& reason);

// The terminal as the program found it: its settings and file status flags (O_NONBLOCK
// among them), the main screen, the cursor shown in the terminal's own shape.
void expect_terminal_given_back(const PtySession& session);

// The child's environment for a test that measures its memory: under AddressSanitizer no
// quarantine, so that freed memory is reused at once rather than held back.
std::vector<std::string> measured_environment(std::vector<std::string> settings);

} // namespace zorix::e2e
