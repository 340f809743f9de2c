// What the jobs send, as the printer puts it on paper: the printer test, each text label
// mode and the envelope label, their lines by the line spacing, their columns by the pitch
// their control lines select, and the printer's own line end in double width.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "printed_marks.h"
#include "support/job_streams.h"

namespace zorix::paper {
namespace {

constexpr int line = default_line_spacing_y;

using testing::envelope_job_stream;
using testing::label_job_stream;

// The rows of `lines`, one a line from `first_y`, each copy followed by two empty lines.
std::vector<Cells> label_rows(int first_y, int pitch, const std::vector<std::string>& lines,
                              int copies) {
    std::vector<Cells> rows;
    int y = first_y;
    for (int copy = 0; copy < copies; ++copy, y += 2 * line)
        for (const std::string& text : lines) {
            rows.push_back({y, 0, pitch, text});
            y += line;
        }
    return rows;
}

std::vector<PrintedCharacter> on_one_page(const std::string& bytes) {
    const DotMatrixPrinter printer = printed(bytes);
    EXPECT_EQ(printer.pages().size(), 1u);
    return printer.pages().front().characters;
}

const std::vector<std::string> eight_lines = {"LINE A", "LINE B", "LINE C", "LINE D",
                                              "LINE E", "LINE F", "LINE G", "LINE H"};
const std::vector<std::string> four_lines = {"LINE A", "LINE B", "LINE C", "LINE D"};
const std::string fifty = "12345678901234567890123456789012345678901234567890";

TEST(JobOnPaper, PrinterTestInDoubleWidthBelowItsControlLine) {
    EXPECT_EQ(on_one_page(testing::printer_test_job_stream()),
              marks_of({{1 * line, 0, 144, "Line 1 TEST - ZORIX 4.07"},
                        {2 * line, 0, 144, "        Line 2"},
                        {3 * line, 0, 144, "123456789012345678901234"},
                        {4 * line, 0, 144, "                 -Thanks"}}));
}

TEST(JobOnPaper, StandardLabelsTenLinesApartAtTenCpi) {
    EXPECT_EQ(on_one_page(label_job_stream(LabelMode::Standard, eight_lines, 2)),
              marks_of(label_rows(0, 72, eight_lines, 2)));
}

TEST(JobOnPaper, DoubleSizeLabelsSixLinesApartInDoubleWidth) {
    EXPECT_EQ(on_one_page(label_job_stream(LabelMode::DoubleSize, four_lines, 2)),
              marks_of(label_rows(line, 144, four_lines, 2)));
}

TEST(JobOnPaper, CompressedLabelsCondensed) {
    EXPECT_EQ(on_one_page(label_job_stream(LabelMode::Compressed, eight_lines, 2)),
              marks_of(label_rows(line, 42, eight_lines, 2)));
}

// Past 40 double-width columns the printer ends the line by itself; the label grows a line.
TEST(JobOnPaper, DoubleSizeLineOfFiftyWrapsAtFortyColumns) {
    EXPECT_EQ(on_one_page(label_job_stream(LabelMode::DoubleSize, {fifty, "B", "C", "D"}, 1)),
              marks_of({{1 * line, 0, 144, fifty.substr(0, 40)},
                        {2 * line, 0, 144, fifty.substr(40)},
                        {3 * line, 0, 144, "B"},
                        {4 * line, 0, 144, "C"},
                        {5 * line, 0, 144, "D"}}));
}

// At 80 bytes the channel ends the line before the printer would (137 condensed columns).
TEST(JobOnPaper, CompressedLineOfHundredBrokenByTheChannel) {
    const std::string hundred = fifty + fifty;
    std::vector<std::string> lines = eight_lines;
    lines[0] = hundred;
    // Line 1 takes two printer lines, so the label's rows start a line lower.
    std::vector<Cells> rows = label_rows(2 * line, 42, lines, 1);
    rows[0] = {1 * line, 0, 42, hundred.substr(0, 80)};
    rows.insert(rows.begin() + 1, {2 * line, 0, 42, hundred.substr(80)});
    EXPECT_EQ(on_one_page(label_job_stream(LabelMode::Compressed, lines, 1)), marks_of(rows));
}

TEST(JobOnPaper, ModeCodesOfOneJobEndWithIt) {
    const std::string bytes = label_job_stream(LabelMode::DoubleSize, {"A", "B", "C", "D"}, 1) +
                              label_job_stream(LabelMode::Compressed, {"E"}, 1) +
                              label_job_stream(LabelMode::Standard, {"F"}, 1);
    EXPECT_EQ(on_one_page(bytes), marks_of({{1 * line, 0, 144, "A"},
                                            {2 * line, 0, 144, "B"},
                                            {3 * line, 0, 144, "C"},
                                            {4 * line, 0, 144, "D"},
                                            {9 * line, 0, 42, "E"},
                                            {20 * line, 0, 72, "F"}}));
}

TEST(JobOnPaper, EnvelopeZipFourteenDoubleColumnsIn) {
    EXPECT_EQ(on_one_page(envelope_job_stream("JOHN DOE", "1 MAIN ST", "SPRINGFIELD IL", "62701")),
              marks_of({{1 * line, 0, 144, "JOHN DOE"},
                        {2 * line, 0, 144, "1 MAIN ST"},
                        {3 * line, 0, 144, "SPRINGFIELD IL"},
                        {4 * line, 14 * 144, 144, "62701"}}));
}

// 14 blanks and 30 bytes fit the channel's 80 columns but not the printer's 40.
TEST(JobOnPaper, EnvelopeLongZipWrapsAtTheLineEnd) {
    const std::string zip = fifty.substr(0, 30);
    EXPECT_EQ(on_one_page(envelope_job_stream("", "", "", zip)),
              marks_of({{4 * line, 14 * 144, 144, zip.substr(0, 26)},
                        {5 * line, 0, 144, zip.substr(26)}}));
}

// Labels run on across the end of the form: the seventh starts on one page, ends on the next.
TEST(JobOnPaper, LabelsRunOnAcrossThePageEnd) {
    const DotMatrixPrinter printer = printed(label_job_stream(LabelMode::Standard, eight_lines, 7));
    ASSERT_EQ(printer.pages().size(), 2u);
    const std::vector<Cells> rows = label_rows(0, 72, eight_lines, 7);
    // Six labels of ten lines and six lines of the seventh fill the 66 lines of a page.
    const std::vector<Cells> first(rows.begin(), rows.begin() + 54);
    std::vector<Cells> second(rows.begin() + 54, rows.end());
    for (Cells& row : second)
        row.y -= default_form_length_y;
    EXPECT_EQ(printer.pages()[0].characters, marks_of(first));
    EXPECT_EQ(printer.pages()[1].characters, marks_of(second));
}

} // namespace
} // namespace zorix::paper
