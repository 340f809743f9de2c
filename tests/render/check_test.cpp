// zorix-render --check on ZORIX's own jobs: nothing and exit status 0 when every printed line
// lies on its label, a line for each one that leaves it and 1, and 2 for what it cannot read.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "render_fixture.h"
#include "support/job_streams.h"

namespace zorix::render {
namespace {

using namespace std::string_literals;
using testing::envelope_job_stream;
using testing::label_job_stream;

const std::vector<std::string> eight_lines = {"LINE 1", "LINE 2", "LINE 3", "LINE 4",
                                              "LINE 5", "LINE 6", "LINE 7", "LINE 8"};
const std::vector<std::string> four_lines = {"LINE A", "LINE B", "LINE C", "LINE D"};

// What the check writes, standard error after standard output, and its exit status.
std::string checked(const std::string& arguments) {
    return output_of(std::string(ZORIX_RENDER_BINARY) + " " + arguments +
                     " 2>&1; echo \"exit $?\"");
}

struct CheckCase {
    const char* name;
    const char* stock;
    std::string capture;
    std::string told; // the output and the exit status
};

void PrintTo(const CheckCase& check, std::ostream* out) {
    *out << check.name;
}

class CheckOfJobs : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckOfJobs, ListsTheLinesOffTheirLabels) {
    TemporaryFolder folder;
    const std::string capture = folder.path("capture.prn");
    std::ofstream(capture, std::ios::binary) << GetParam().capture;
    EXPECT_EQ(checked(std::string("--stock ") + GetParam().stock + " --check " + capture),
              GetParam().told);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Jobs, CheckOfJobs,
    ::testing::Values(
        CheckCase{"StandardOnItsPitch", "4x1-7/16@1-2/3",
                  label_job_stream(LabelMode::Standard, eight_lines, 2), "exit 0\n"},
        // The control line feeds 1/6 inch first: the eighth line ends on the gap.
        CheckCase{"CompressedEighthLine", "3.5x1-7/16@1-2/3",
                  label_job_stream(LabelMode::Compressed, eight_lines, 1),
                  "label 1, line 8 \"LINE 8\": pins 4-9 below the label, on the gap\n"
                  "exit 1\n"},
        // The first job's control lines feed the second 1/3 inch lower.
        CheckCase{"TwoDoubleSizeJobs", "4x15/16",
                  label_job_stream(LabelMode::DoubleSize, four_lines, 1) +
                      label_job_stream(LabelMode::DoubleSize, four_lines, 1),
                  "label 2, line 3 \"LINE C\": pins 4-9 below the label, on the gap and the "
                  "next label\nexit 1\n"},
        CheckCase{"PrinterTest", "4x15/16", testing::printer_test_job_stream(),
                  "label 1, line 1 \"Line 1 TEST - ZORIX 4.07\": characters 21-24 past the right "
                  "edge, 22-24 off the paper\n"
                  "label 1, line 3 \"123456789012345678901234\": characters 20-24 past the right "
                  "edge, 22-24 off the paper\n"
                  "label 1, line 4 \"-Thanks\": characters 3-7 past the right edge, 5-7 off the "
                  "paper\nexit 1\n"},
        // 14 double-width columns in, a 3.5-inch label holds two digits of the ZIP code.
        CheckCase{"EnvelopeZipOnNarrowLabels", "3.5x15/16",
                  envelope_job_stream("JOHN DOE", "1 MAIN ST", "SPRINGFIELD IL", "62701"),
                  "label 1, line 4 \"62701\": characters 3-5 past the right edge\nexit 1\n"},
        // The text in code page 437, told in UTF-8.
        CheckCase{"TextInUtf8", "4x15/16",
                  label_job_stream(LabelMode::DoubleSize,
                                   {"M\x9ALLER \xC9\xCD\xBB CAF\x90 STRASSE 12"}, 1),
                  "label 1, line 1 \"MÜLLER ╔═╗ CAFÉ STRASSE 12\": characters 20-26 past the "
                  "right edge, 22-26 off the paper\nexit 1\n"},
        // Norway's characters beyond code page 437, and an image after them.
        CheckCase{"NationalCharactersAndAnImage", "4x15/16",
                  "\x1bR\x09\x1bW1SKI\\YSTRASSE 12 \\ || \x1bK\x14\x00"s + std::string(20, '\xff'),
                  "label 1, line 1 \"SKIØYSTRASSE 12 Ø øø\" and an image: character 20 past the "
                  "right edge; the image past the right edge and off the paper\nexit 1\n"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(CheckOfCaptures, WhatCannotBeReadIsStatusTwo) {
    TemporaryFolder folder;
    EXPECT_EQ(checked("--stock 4x15/16 --check " + folder.path("missing.prn")),
              "zorix-render: cannot read " + folder.path("missing.prn") +
                  ": No such file or directory\nexit 2\n");
    EXPECT_EQ(checked("--stock 4x1/8 --check " + folder.path("missing.prn")),
              "zorix-render: the stock \"4x1/8\" is not a stock: labels shorter than 1/4 "
              "inch\nexit 2\n");
}

} // namespace
} // namespace zorix::render
