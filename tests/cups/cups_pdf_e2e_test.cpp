// The built zorix printing to an ordinary printer's queue through zorix-render: each job is
// one PDF job, of the stock's page size, whose text layer holds the printed lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/expected_screen.h"
#include "e2e/fault_helpers.h"
#include "e2e/pty_session.h"
#include "private_cups_server.h"
#include "support/command_output.h"

namespace zorix::e2e {
namespace {

using testing::output_of;
using testing::PrivateCupsServer;
namespace fs = std::filesystem;

class CupsPdfEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        // The renderer is looked for in the folder of the zorix binary; a build without it skips
        // these tests instead of failing them.
        if (!fs::exists(fs::path(ZORIX_BINARY).parent_path() / "zorix-render"))
            GTEST_SKIP() << "zorix-render is not built (no cairo)";
        if (const std::string reason = server.start(); !reason.empty())
            GTEST_SKIP() << "No private CUPS server for this test: " << reason;
        ASSERT_TRUE(server.add_queue("laser"));
    }

    // The session gets the private server's socket in CUPS_SERVER, so its jobs go to that cupsd
    // and not to the machine's own.
    SessionOptions printing_to(const std::string& queue, const std::string& stock) const {
        SessionOptions options;
        options.environment = {"ZORIX_LPT1=cups+pdf:" + queue, "ZORIX_STOCK=" + stock,
                               "CUPS_SERVER=" + server.socket().string()};
        return options;
    }

    PrivateCupsServer server;
};

TEST_F(CupsPdfEndToEnd, EachJobIsAPdfJobOfTheStocksPageSize) {
    // pdfinfo gives sizes in points, 72 to the inch: 684 x 792 is 9.5 by 11 inches, and 360 is the
    // 5 inches of the narrow stock.
    const struct {
        const char* stock;
        const char* size;
    } stocks[] = {
        {"plain", "684 x 792"},
        // 4-inch labels on a backing with its two half-inch strips: 5 inches by the form.
        {"4x15/16", "360 x 792"},
    };
    // pdftotext ends each page with a form feed, so the single one at the end also shows that the
    // job is one page.
    const std::string printer_test_text =
        "Line 1 TEST - ZORIX 4.07\nLine 2\n123456789012345678901234\n-Thanks\n\f";
    // One server serves both stocks and jobs() returns everything printed so far. On the second
    // round it returns four jobs, and the first two are dropped before the checks.
    std::size_t earlier_jobs = 0;
    for (const auto& [stock, size] : stocks) {
        SCOPED_TRACE(stock);
        PtySession session(printing_to("laser", stock));
        ASSERT_TRUE(reach_menu(session)) << session.screen_dump();
        // Both jobs come from one session; waiting for the menu's prompt after each one keeps the
        // next keys from being sent while a job is still being printed.
        for (int job = 0; job < 2; ++job) {
            ASSERT_TRUE(start_printing(session, {"0", std::nullopt, {}})) << session.screen_dump();
            ASSERT_TRUE(session.wait_for_text(18, 23, "PRESS THE APPROPRIATE NUMBER KEY"));
        }
        session.signal(SIGTERM);
        EXPECT_TRUE(session.wait_exit());

        std::vector<std::string> jobs = server.jobs();
        ASSERT_EQ(jobs.size(), earlier_jobs + 2);
        jobs.erase(jobs.begin(), jobs.begin() + std::ptrdiff_t(earlier_jobs));
        earlier_jobs += 2;
        for (const std::string& format : server.job_formats())
            EXPECT_EQ(format, "application/pdf");
        const fs::path pdf = server.socket().parent_path() / "job.pdf";
        for (const std::string& job : jobs) {
            // The unnamed stream is closed at the end of the statement, so the file is complete
            // when pdfinfo opens it. Each job overwrites the one before.
            std::ofstream(pdf, std::ios::binary) << job;
            EXPECT_NE(output_of("pdfinfo '" + pdf.string() + "'")
                          .find(std::string("Page size:       ") + size + " pts"),
                      std::string::npos);
            // The double-width lines are wider than 4-inch labels.
            if (std::string_view(stock) == "plain") {
                EXPECT_EQ(output_of("pdftotext -raw '" + pdf.string() + "' -"), printer_test_text);
            }
        }
    }
}

TEST_F(CupsPdfEndToEnd, MissingQueueIsDeviceUnavailableAtTheFirstByte) {
    PtySession session(printing_to("nosuch", "plain"));
    ASSERT_TRUE(reach_menu(session)) << session.screen_dump();
    ASSERT_TRUE(start_printing(session, {"0", std::nullopt, {}})) << session.screen_dump();
    ASSERT_TRUE(session.wait_for_screen_text("Hit any key to return to system"))
        << session.screen_dump();
    expect_end_after_report(session, "Device unavailable", 68,
                            "CUPS queue \"nosuch\": The printer or class does not exist.");
    // The report alone would not show that the server took nothing, so the captured jobs are
    // checked as well.
    EXPECT_TRUE(server.jobs().empty());
}

} // namespace
} // namespace zorix::e2e
