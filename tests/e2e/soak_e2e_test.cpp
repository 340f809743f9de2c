// A hundred jobs in one run of the built zorix on a pseudo-terminal, with a pseudo-terminal
// printer: every print stream exact, and the process's descriptors and memory as flat after
// the hundredth job as after the tenth.
#include <cstdio>
#include <gtest/gtest.h>

#include "e2e/expected_screen.h"
#include "e2e/fault_helpers.h"
#include "e2e/pty_session.h"
#include "support/printer_lines.h"
#include "support/printer_test_stream.h"

namespace zorix::e2e {
namespace {

using namespace std::string_literals;

// One job seen from both ends: what is typed into zorix, and the exact bytes the printer must then
// receive. soak_job fills both from the same job number.
struct SoakJob {
    MenuJob job;
    std::string printed;
};

// Entries as the terminal sends them, and as they reach the printer: é is 130 in code
// page 437, Ctrl+A enters the character 1.
const std::vector<std::pair<std::string, std::string>> entry_texts = {
    {"", ""},
    {"ACME TOOLS", "ACME TOOLS"},
    {"caf\xc3\xa9 \xe2\x95\x90\xe2\x95\x90", "caf\x82 \xcd\xcd"},
    {std::string(48, 'M'), std::string(48, 'M')},
    {"  \"QUOTED\", COMMAS,  ", "  \"QUOTED\", COMMAS,  "},
    {"\x01 SMILE", "\x01 SMILE"},
    {"12 HIGH STREET", "12 HIGH STREET"},
};

using testing::printer_lines;
using testing::printer_test_stream;

// Job number k (from 1): every kind in each ten, a standard job at every tenth, so that
// jobs 10 and 100 end at the same closing question.
SoakJob soak_job(int k) {
    // Indexed by the last digit of k: jobs 10, 20 and 100 take the first answer, job 1 the second.
    // A "0" must not land on a tenth job, because the test takes no measurement after one.
    static const char* const answers[] = {"1", "0", "2", "4", "3", "1", "", "2", "3", "0"};
    SoakJob soak;
    MenuJob& job = soak.job;
    job.menu_answer = answers[k % 10];
    if (job.menu_answer == "0") {
        soak.printed = printer_test_stream;
        return soak;
    }
    // Whatever is left counts as an envelope: "4", and also the empty answer of jobs 6, 16 and so
    // on.
    const bool envelope =
        job.menu_answer != "1" && job.menu_answer != "2" && job.menu_answer != "3";
    const std::size_t count = job.menu_answer == "1" || job.menu_answer == "3" ? 8 : 4;
    std::vector<std::string> printed;
    for (std::size_t i = 0; i < count; ++i) {
        // Steps of 3 through seven texts meet each one before any repeats, so an eight-line job
        // holds them all: job 10 takes 3, 6, 2, 5, 1, 4, 0 and then 3 again.
        const auto& [typed, shown] = entry_texts[(std::size_t(k) + i * 3) % entry_texts.size()];
        job.entries.push_back(typed);
        printed.push_back(shown);
    }
    if (envelope) {
        // Only the expected print is indented: the 14 spaces are never typed, so zorix has to add
        // them.
        printed[3] = std::string(14, ' ') + printed[3];
        soak.printed =
            printer_lines({"\x1bW1"}) + printer_lines(printed) + printer_lines({"\x1bW0"});
        return soak;
    }
    // From 1 to 3 copies; jobs 10 and 100 both get 2, since 10 % 3 and 100 % 3 are 1.
    const int copies = k % 3 + 1;
    job.copies = std::to_string(copies);
    std::string labels;
    for (int copy = 0; copy < copies; ++copy)
        labels += printer_lines(printed) + "\r\n\r\n";
    // The codes enclose all copies together, once before the first and once after the last.
    if (job.menu_answer == "2")
        labels = printer_lines({"\x1bW1"}) + labels + printer_lines({"\x1bW0"});
    if (job.menu_answer == "3")
        labels = printer_lines({"\x1b\x0f"}) + labels + printer_lines({"\x12"});
    soak.printed = labels;
    return soak;
}

struct Measure {
    int descriptors;
    long resident_kib;
};

TEST(SoakEndToEnd, HundredJobsPrintExactlyWithDescriptorsAndMemoryFlat) {
    constexpr int job_count = 100;
    // Ten jobs go through every kind, so what a first use leaves allocated is already in the
    // baseline.
    constexpr int first_measure = 10;
    PrinterPty printer;
    SessionOptions options;
    options.environment = measured_environment({printer.setting()});
    PtySession session(options);
    ASSERT_TRUE(reach_menu(session)) << session.screen_dump();

    std::size_t printed_before = 0;
    Measure first{}, last{};
    for (int k = 1; k <= job_count; ++k) {
        SCOPED_TRACE("job " + std::to_string(k));
        const SoakJob soak = soak_job(k);
        // Job 1 starts at the menu that reach_menu waited for; later jobs must see it come back
        // before they type.
        if (k > 1) {
            ASSERT_TRUE(session.wait_for_text(18, 23, "PRESS THE APPROPRIATE NUMBER KEY"))
                << session.screen_dump();
        }
        ASSERT_TRUE(start_printing(session, soak.job)) << session.screen_dump();
        ASSERT_TRUE(session.wait_until(
            [&] { return printer.bytes().size() >= printed_before + soak.printed.size(); }));
        // Compares everything since the last job, not just the expected length, so surplus bytes
        // that have arrived fail too.
        ASSERT_EQ(printer.bytes().substr(printed_before), soak.printed);
        printed_before = printer.bytes().size();
        // After the test stream zorix returns to the menu without the closing question, so there
        // is nothing to answer.
        if (soak.job.menu_answer == "0") continue;

        ASSERT_TRUE(session.wait_for_text(10, 20, "WOULD YOU LIKE TO PRINT ANY OTHER LABELS"))
            << session.screen_dump();
        // Both readings are taken at the same question with zorix blocked, so work still in
        // progress does not pass for growth.
        if (k == first_measure || k == job_count) {
            ASSERT_TRUE(wait_until_blocked(session));
            (k == first_measure ? first : last) = {open_descriptors(session.pid()),
                                                   resident_kib(session.pid())};
        }
        session.send(k == job_count ? "N\r" : "Y\r");
    }
    ASSERT_TRUE(session.wait_for_screen_text("T H A N K S"));
    const auto status = session.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
    EXPECT_EQ(session.stderr_text(), "");

    std::printf("after job %d: %d descriptors, %ld KiB resident; after job %d: %d descriptors, "
                "%ld KiB resident\n",
                first_measure, first.descriptors, first.resident_kib, job_count, last.descriptors,
                last.resident_kib);
    ::testing::Test::RecordProperty("descriptors", std::to_string(last.descriptors));
    ::testing::Test::RecordProperty("resident_growth_kib",
                                    std::to_string(last.resident_kib - first.resident_kib));
    EXPECT_EQ(last.descriptors, first.descriptors);
    // Two readings of 0 would otherwise pass as no growth.
    ASSERT_GT(first.resident_kib, 0);
    EXPECT_LE(last.resident_kib - first.resident_kib, 256) << "resident memory grew";
}

} // namespace
} // namespace zorix::e2e
