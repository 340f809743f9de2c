// Which printed lines leave their labels, or plain stock's paper and sheets, and how each is
// told: the label and the line on it, the text as printed, the pins and characters outside.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "printed_marks.h"

namespace zorix::paper {
namespace {

using namespace std::string_literals;

std::vector<std::string> outside(std::string_view setting, std::string_view bytes) {
    std::vector<std::string> told;
    for (const LineOutside& line : lines_outside_on(setting, bytes))
        told.push_back(describe(line));
    return told;
}

std::string lines(int count, const std::string& text = "LINE") {
    std::string bytes;
    for (int line = 1; line <= count; ++line)
        bytes += text + " " + std::to_string(line) + "\r\n";
    return bytes;
}

struct FitCase {
    const char* name;
    const char* stock;
    std::string bytes;
    std::vector<std::string> told;
};

void PrintTo(const FitCase& fit, std::ostream* out) {
    *out << fit.name;
}

class LinesOutside : public ::testing::TestWithParam<FitCase> {};

TEST_P(LinesOutside, AreToldEachWithWhereItWent) {
    EXPECT_EQ(outside(GetParam().stock, GetParam().bytes), GetParam().told);
}

const std::string forty = "1234567890123456789012345678901234567890";
const std::string eighty = forty + forty;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Stocks, LinesOutside,
    ::testing::Values(
        FitCase{"EightLinesOnATallLabel", "4x1-7/16", lines(8), {}},
        FitCase{"EightyColumnsOnPlainStock", "plain", eighty + "\r\n", {}},
        // 3.875 inches from column 0 to the edge of a 4-inch label hold 38 columns.
        FitCase{"OneCharacterPastTheEdge", "4x1-7/16", forty.substr(0, 39), {
            "label 1, line 1 \"" + forty.substr(0, 39) + "\": character 39 past the right edge"}},
        // On 5 inches of backing, double width's 22nd column runs off the paper.
        FitCase{"PastTheEdgeAndOffThePaper", "4x15/16", "\x1BW1" + forty.substr(0, 24), {
            "label 1, line 1 \"123456789012345678901234\": characters 20-24 past the right edge, "
            "22-24 off the paper"}},
        // The text starts at its first mark; a blank is where the head moved on.
        FitCase{"TextAsPrinted", "4x15/16", "\x1BW1      Line 1 TEST - ZORIX 4.07", {
            "label 1, line 1 \"Line 1 TEST - ZORIX 4.07\": characters 15-24 past the right "
            "edge, 16-24 off the paper"}},
        // Six lines of 1/6 inch from 1/16 inch inside a 15/16-inch label: the sixth crosses the
        // gap of 1/16 inch onto the next label, and the next one is the next label's first.
        FitCase{"OntoTheNextLabel", "4x15/16", lines(7), {
            "label 1, line 6 \"LINE 6\": pins 4-9 below the label, on the gap and the next label"}},
        // The ninth line of 1/6 inch leaves a 1-7/16-inch label, the tenth lies nearer the
        // next one than the first.
        FitCase{"OnTheGap", "4x1-7/16@1-2/3", lines(10), {
            "label 1, line 9 \"LINE 9\": pins 4-9 below the label, on the gap",
            "label 2, line 1 \"LINE 10\": pins 1-8 above the label, on the gap"}},
        // The 66th line of 1/6 inch from 1/6 inch below the perforation strikes the next one.
        FitCase{"AcrossThePerforation", "plain", lines(66), {
            "page 2, line 1 \"LINE 66\": pin 1 above the page, across the perforation"}},
        // A 12-inch form: the form feed goes an inch past the next perforation, and the line
        // there is the sixtieth after it.
        FitCase{"LongerFormsDrift", "plain", "\x1B" "C\0\x0C"s "FIRST\f" + lines(60), {
            "page 3, line 1 \"LINE 60\": pin 1 above the page, across the perforation"}},
        // ESC @ makes the head's line, 1/2 inch down, the top of an 11-inch form: the form
        // feed goes 11 inches on from there, and the sixty-third line after it strikes the
        // perforation after next.
        FitCase{"ResetMovesTheTopOfForm", "plain", lines(3) + "\x1B@\f" + lines(63), {
            "page 3, line 1 \"LINE 63\": pin 1 above the page, across the perforation"}},
        FitCase{"OffNarrowerFanfold", "plain:8-1/2x11", eighty, {
            "page 1, line 1 \"" + eighty + "\": characters 78-80 off the paper"}},
        // An image counts as the marks of its line, across and down the label.
        FitCase{"ImageOnTheLabel", "4x15/16", "LOGO\x1bK\x0a\x00"s + std::string(10, '\xff'), {}},
        FitCase{"ImagePastTheEdge", "4x15/16", "LOGO\x1bK\xe0\x01"s + std::string(480, '\x01'), {
            "label 1, line 1 \"LOGO\" and an image: the image past the right edge and off the "
            "paper"}},
        FitCase{"ImageAloneBelowTheLabel", "4x15/16", lines(5) + "\x1bK\x01\x00\x01"s, {
            "label 1, line 6, an image: pins 4-9 below the label, on the gap and the next label"}},
        FitCase{"ImageOffNarrowerFanfold", "plain:8-1/2x11", "\x1bK\xe0\x01"s + std::string(480, '\x80'), {
            "page 1, line 1, an image: the image off the paper"}},
        // A line of double height reaches 18 rows down from its top pin.
        FitCase{"DoubleHeightBelowTheLabel", "4x15/16", lines(4) + "\x1bw1TALL", {
            "label 1, line 5 \"TALL\": pins 16-18 below the label, on the gap"}},
        // A line of double height belongs where its first pass lies, so that a line just below
        // it is not on a label before it.
        FitCase{"DoubleHeightThenALineJustBelow", "4x15/16",
                lines(4) + "\x1bJ\x1c\x1bw1TALL\x1bw0\x1b" "3\x06\nLOW", {
            "label 1, line 5 \"TALL\": pins 7-18 below the label, on the gap and the next label",
            "label 1, line 6 \"LOW\": pins 5-9 below the label, on the gap and the next label"}},
        // A character struck over another is the same character of the text.
        FitCase{"Overstruck", "4x1-7/16", forty.substr(0, 20) + "\r" + forty.substr(0, 39), {
            "label 1, line 1 \"" + forty.substr(0, 39) + "\": character 39 past the right edge"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
} // namespace zorix::paper
