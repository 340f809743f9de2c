// Labels as plain text: lines as label lines, empty lines between labels.
#include <gtest/gtest.h>

#include "batch/text_reader.h"

namespace zorix {
namespace {

using Labels = std::vector<std::vector<std::string>>;

// The last line end is optional, and runs of empty lines at the start, middle or end add no empty
// label. A carriage return is dropped before a line is judged empty, so "\n\r\n\n" gives no label,
// while a line of two blanks stays as text.
TEST(TextReader, EmptyLinesSeparateLabelsAndOnlyThem) {
    const struct {
        const char* name;
        std::string_view text;
        Labels labels;
    } cases[] = {
        {"one label, no line end at the end", "A\nB", {{"A", "B"}}},
        {"two labels", "A\nB\n\nC\n", {{"A", "B"}, {"C"}}},
        {"CRLF line ends", "A\r\nB\r\n\r\nC\r\n", {{"A", "B"}, {"C"}}},
        {"several empty lines, and some before and after", "\n\nA\n\n\n\nB\n\n", {{"A"}, {"B"}}},
        {"a line of blanks is a label line", "A\n  \nB\n", {{"A", "  ", "B"}}},
        {"nothing at all", "", {}},
        {"empty lines only", "\n\r\n\n", {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Compares the nested lists whole, so both the grouping and the order of lines count.
        EXPECT_EQ(read_text_labels(test.text), test.labels);
    }
}

} // namespace
} // namespace zorix
