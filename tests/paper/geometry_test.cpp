// The printer's line and page: columns per line in every pitch and width, the line's own
// end, and where the form length puts each page's top of form.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "printed_marks.h"

namespace zorix::paper {
namespace {

using namespace std::string_literals;

struct LineOfMode {
    const char* name;
    std::string mode;
    int columns; // characters on the 8-inch line, or between the margins
    int pitch;
    int left = 0; // the left margin
};

void PrintTo(const LineOfMode& line, std::ostream* out) {
    *out << line.name;
}

class PrinterLine : public ::testing::TestWithParam<LineOfMode> {};

// A run of characters longer than the line fills it, then goes on at the next line's start.
TEST_P(PrinterLine, HoldsItsColumnsThenWraps) {
    const int columns = GetParam().columns;
    const int pitch = GetParam().pitch;
    const int left = GetParam().left;
    const DotMatrixPrinter printer = printed(GetParam().mode + std::string(columns + 1, 'a'));
    const std::vector<PrintedCharacter>& marks = printer.pages().at(0).characters;
    ASSERT_EQ(marks.size(), std::size_t(columns + 1));
    for (int column = 0; column < columns; ++column) {
        EXPECT_EQ(marks[column].x, left + column * pitch) << "column " << column;
        EXPECT_EQ(marks[column].y, 0) << "column " << column;
        EXPECT_EQ(marks[column].pitch, pitch) << "column " << column;
    }
    EXPECT_LE(marks[columns - 1].x + pitch, line_length_x);
    EXPECT_EQ(marks[columns].x, left);
    EXPECT_EQ(marks[columns].y, default_line_spacing_y);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Modes, PrinterLine,
    ::testing::Values(
        LineOfMode{"Pica", "", 80, 72},
        LineOfMode{"Elite", "\x1bM", 96, 60},
        LineOfMode{"Micron", "\x1bg", 120, 48},
        LineOfMode{"Condensed", "\x1b\x0f", 137, 42},
        LineOfMode{"CondensedElite", "\x1bM\x0f", 160, 36},
        LineOfMode{"CondensedMicron", "\x1bg\x0f", 120, 48},
        LineOfMode{"DoubleWidth", "\x1bW1", 40, 144},
        LineOfMode{"DoubleElite", "\x1bM\x1bW1", 48, 120},
        LineOfMode{"DoubleMicron", "\x1bg\x1bW1", 60, 96},
        LineOfMode{"DoubleCondensed", "\x0f\x1bW1", 68, 84},
        LineOfMode{"DoubleCondensedElite", "\x1bM\x0f\x1bW1", 80, 72},
        LineOfMode{"BetweenMargins", "\x1bl\x14\x1bQ\x3c", 40, 72, 1440}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct PageRun {
    const char* name;
    std::string bytes;        // ending with the character looked at
    std::vector<int> lengths; // of every page, the last the one under the head
    int y;                    // of that character, on the last page
};

void PrintTo(const PageRun& run, std::ostream* out) {
    *out << run.name;
}

std::string lines(int count) {
    std::string bytes;
    for (int k = 0; k < count; ++k)
        bytes += "a\r\n";
    return bytes;
}

class PageBreak : public ::testing::TestWithParam<PageRun> {};

TEST_P(PageBreak, PutsTheCharacterOnItsPage) {
    const DotMatrixPrinter printer = printed(GetParam().bytes);
    std::vector<int> lengths;
    for (const Page& page : printer.pages())
        lengths.push_back(page.length);
    EXPECT_EQ(lengths, GetParam().lengths);
    ASSERT_FALSE(printer.pages().back().characters.empty());
    EXPECT_EQ(printer.pages().back().characters.back().y, GetParam().y);
}

constexpr int eleven_inches = default_form_length_y;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Forms, PageBreak,
    ::testing::Values(
        PageRun{"LastLineOfThePage", lines(65) + "A", {eleven_inches}, 2340},
        PageRun{"SixtySixLinesFillAPage", lines(66) + "A", {eleven_inches, eleven_inches}, 0},
        PageRun{"FeedRunsOnIntoTheNextPage", "\x1b" "3\x19" + lines(96) + "A",
                {eleven_inches, eleven_inches}, 24},
        PageRun{"FormFeed", "a\fA", {eleven_inches, eleven_inches}, 0},
        PageRun{"FormLengthInLines", "\x1b" "C\x0c" + lines(12) + "A", {432, 432}, 0},
        PageRun{"FormLengthInLinesOfTheSpacing", "\x1b" "0\x1b" "C\x08" + lines(8) + "A",
                {216, 216}, 0},
        PageRun{"FormLengthInInches", "\x1b" "C\x00\x01"s + lines(6) + "A", {216, 216}, 0},
        PageRun{"FormLengthOfNoLinesIgnored", "\x1b" "3\x00\x1b" "C\x05\x1b" "2A"s,
                {eleven_inches}, 0},
        PageRun{"FormLengthPast22InchesIgnored", "\x1b" "C\x00\x17" "A"s, {eleven_inches}, 0},
        PageRun{"FormLengthPast127LinesIgnored", "\x1b" "3\x01\x1b" "C\x80" "\x1b" "2A",
                {eleven_inches}, 0},
        // The head's line becomes the top of form; the page above ends at it.
        PageRun{"FormLengthMidPage", "a\r\nb\x1b" "C\x06" "c\n" + lines(5) + "A",
                {36, 216, 216}, 0},
        PageRun{"ResetMidPage", lines(2) + "b\x1b@" + lines(66) + "A",
                {72, eleven_inches, eleven_inches}, 0}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// What stood on the head's line moves with it to the top of the new page.
TEST(PageBreak, FormLengthMidPageTakesTheHeadsLineAlong) {
    const DotMatrixPrinter printer = printed("a\r\nb\x1b"
                                             "C\x06"
                                             "c");
    ASSERT_EQ(printer.pages().size(), 2u);
    EXPECT_EQ(printer.pages()[0].characters, marks_of({{0, 0, 72, "a"}}));
    EXPECT_EQ(printer.pages()[1].characters, marks_of({{0, 0, 72, "bc"}}));
}

} // namespace
} // namespace zorix::paper
