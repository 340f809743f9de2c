/*
 * Takes zorix through whole print jobs and prepares the folders it runs from. Both print helpers
 * go to the menu, start a job and wait for the text that marks its end, and a step that fails
 * returns the screen dump as the failure message. The folder helpers put zorix beside a
 * zorix-render that is real, not executable or a shell script. The process check then tells from
 * /proc whether a process group still has a running member.
 */
#include "e2e/virtual_printer_session.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/expected_screen.h"
#include "e2e/fault_helpers.h"
#include "support/process_info.h"

namespace zorix::e2e {

namespace fs = std::filesystem;

// Four of the eight lines are empty, so printed_lines gives 4 texts for one copy and 8 for two.
const std::vector<std::string> label_lines = {"ACME TOOLS", "12 HIGH ST", "", "SPRINGFIELD",
                                              "",           "",           "", "END"};
const std::vector<std::string> long_label_lines = {
    "1 THE QUICK BROWN FOX JUMPS OVER THE DOGS", "2 PACK MY BOX WITH FIVE DOZEN LIQUOR JUG",
    "3 SPHINX OF BLACK QUARTZ, JUDGE MY VOW 33", "4 HOW VEXINGLY QUICK DAFT ZEBRAS JUMP 444",
    "5 THE FIVE BOXING WIZARDS JUMP QUICKLY 55", "6 JACKDAWS LOVE MY BIG SPHINX OF QUARTZ 6",
    "7 WALTZ, BAD NYMPH, FOR QUICK JIGS VEX 77", "8 GLIB JOCKS QUIZ NYMPH TO VEX DWARF 8888"};

// Whole copies follow each other, each in line order. Zero copies give an empty list.
std::vector<std::string> printed_lines(int copies, const std::vector<std::string>& lines) {
    std::vector<std::string> printed;
    for (int copy = 0; copy < copies; ++copy)
        for (const std::string& line : lines)
            if (!line.empty()) printed.push_back(line);
    return printed;
}

::testing::AssertionResult print_standard_job(PtySession& session, int copies,
                                              const std::vector<std::string>& lines,
                                              const std::string& typed_ahead) {
    if (!reach_menu(session)) return ::testing::AssertionFailure() << session.screen_dump();
    MenuJob job{"1", std::to_string(copies), lines};
    // Appended rather than assigned, so the job's own start answer still comes first.
    job.start_answer += typed_ahead;
    if (!start_printing(session, job))
        return ::testing::AssertionFailure() << session.screen_dump();
    if (!session.wait_for_screen_text("WOULD YOU LIKE TO PRINT ANY OTHER LABELS", 30s))
        return ::testing::AssertionFailure() << session.screen_dump();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult print_printer_test(PtySession& session) {
    if (!reach_menu(session)) return ::testing::AssertionFailure() << session.screen_dump();
    if (!start_printing(session, {"0", {}, {}}))
        return ::testing::AssertionFailure() << session.screen_dump();
    if (!session.wait_for_text(18, 23, "PRESS THE APPROPRIATE NUMBER KEY"))
        return ::testing::AssertionFailure() << session.screen_dump();
    return ::testing::AssertionSuccess();
}

void RenderedPrinterTest::SetUp() {
    if (std::string_view(ZORIX_RENDER_BINARY).empty())
        GTEST_SKIP() << "zorix-render is not built (no cairo)";
}

// The folder may exist, but neither program may be in it yet: copy_file without options throws
// when its target exists.
fs::path copy_programs(const fs::path& into, bool runnable_renderer) {
    fs::create_directories(into);
    fs::copy_file(ZORIX_BINARY, into / "zorix");
    fs::copy_file(ZORIX_RENDER_BINARY, into / "zorix-render");
    // Replaces all permission bits, so the file is there but has no execute bit.
    if (!runnable_renderer)
        fs::permissions(into / "zorix-render", fs::perms::owner_read | fs::perms::owner_write);
    return into / "zorix";
}

std::string zorix_beside_fake_renderer(const std::string& folder, std::string_view script) {
    const fs::path zorix = fs::path(folder) / "zorix";
    fs::copy_file(ZORIX_BINARY, zorix, fs::copy_options::overwrite_existing);
    const fs::path renderer = fs::path(folder) / "zorix-render";
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before it becomes executable. A second call in the same folder replaces the old script.
    std::ofstream(renderer) << "#!/bin/sh\n" << script << "\n";
    fs::permissions(renderer,
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    return zorix.string();
}

bool process_group_alive(pid_t group) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        // Only folders named by digits alone are processes. The check also keeps stol from
        // throwing on names such as "self".
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::istringstream fields(testing::stat_fields(pid_t(std::stol(name))));
        char state = 0;
        pid_t parent = 0, process_group = 0;
        // If the three fields can't be read, the process is passed over.
        if (fields >> state >> parent >> process_group && process_group == group && state != 'Z')
            return true;
    }
    return false;
}

} // namespace zorix::e2e
