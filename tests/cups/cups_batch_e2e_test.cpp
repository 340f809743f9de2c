// zorix --print to a CUPS queue through a private cupsd: the whole batch is one job, raw with
// the printer's bytes, or drawn as one PDF for an ordinary printer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "private_cups_server.h"
#include "support/command_output.h"
#include "support/temporary_folder.h"

namespace zorix::e2e {
namespace {

using testing::PrivateCupsServer;
using testing::TemporaryFolder;

class CupsBatch : public ::testing::Test {
  protected:
    void SetUp() override {
        // `start()` gives an empty string on success and otherwise the reason. Skipping here also
        // skips the test body, so a machine without a usable CUPS server does not count as a
        // failure.
        if (const std::string reason = server.start(); !reason.empty())
            GTEST_SKIP() << "No private CUPS server for this test: " << reason;
        ASSERT_TRUE(server.add_queue("labels"));
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the program reads it.
        std::ofstream(folder.path("addresses.csv")) << "Ann Lee,1 Main St,Springfield IL,62701\n"
                                                       "Bob Roe,2 Side St,Shelbyville IL,62565\n"
                                                       "Cy Doe,3 Back St,Capital City IL,62702\n";
    }

    // zorix --print ARGUMENTS to `setting`, without a terminal; the exit status.
    int print(const std::string& setting, const std::string& arguments) const {
        // `env -i` starts from an empty environment, so settings of the user running the tests
        // cannot redirect the job; only the port and the private server's socket are passed.
        return testing::run_command("env -i ZORIX_LPT1=" + setting +
                                    " CUPS_SERVER=" + server.socket().string() + " " +
                                    ZORIX_BINARY + " --print " + arguments)
            .status;
    }

    PrivateCupsServer server;
    TemporaryFolder folder;
};

// The exact bytes expected for one address, with every line ended by CR LF and the zip code
// indented by 14 blanks.
std::string envelope(const std::string& name, const std::string& street, const std::string& city,
                     const std::string& zip) {
    return "\x1BW1\r\n" + name + "\r\n" + street + "\r\n" + city + "\r\n" + std::string(14, ' ') +
           zip + "\r\n\x1BW0\r\n";
}

TEST_F(CupsBatch, TheWholeBatchIsOneRawJob) {
    ASSERT_EQ(print("cups:labels", "envelope " + folder.path("addresses.csv")), 0);
    const std::vector<std::string> jobs = server.jobs();
    // One job for each address would give three here. The assertion also guards `jobs[0]`.
    ASSERT_EQ(jobs.size(), 1u);
    // The envelopes follow in file order, with no bytes before, between or after them.
    EXPECT_EQ(jobs[0], envelope("Ann Lee", "1 Main St", "Springfield IL", "62701") +
                           envelope("Bob Roe", "2 Side St", "Shelbyville IL", "62565") +
                           envelope("Cy Doe", "3 Back St", "Capital City IL", "62702"));
}

TEST_F(CupsBatch, DrawnForAnOrdinaryPrinterTheBatchIsOnePdfJob) {
    // The program that draws is looked for beside the tested binary and may not have been built.
    if (!std::filesystem::exists(std::filesystem::path(ZORIX_BINARY).parent_path() /
                                 "zorix-render"))
        GTEST_SKIP() << "zorix-render is not built (no cairo)";
    // Three addresses in two copies make six envelopes, which must still arrive as one job.
    ASSERT_EQ(print("cups+pdf:labels", "envelope --copies 2 " + folder.path("addresses.csv")), 0);
    const std::vector<std::string> jobs = server.jobs();
    ASSERT_EQ(jobs.size(), 1u);
    // Only the file signature is compared, not what is drawn.
    EXPECT_TRUE(jobs[0].starts_with("%PDF-"));
}

} // namespace
} // namespace zorix::e2e
