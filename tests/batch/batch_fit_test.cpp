// The fit of a batch on label stock, checked from the bytes it would send.
#include "batch/batch_fit.h"

#include <gtest/gtest.h>

#include <string>

namespace zorix {
namespace {

paper::Stock stock_of(const char* setting) {
    return *paper::check_stock(setting).stock;
}

LabelLines lines_of(int count, std::size_t length) {
    LabelLines lines;
    for (int n = 1; n <= 8; ++n)
        lines.push_back(n <= count ? std::string(length, char('A' + n - 1)) : "");
    return lines;
}

TEST(BatchFit, ListsTheLinesThatLeaveTheirLabelsInOrder) {
    const struct {
        BatchJob job;
        const char* stock;
        int lines;
        std::size_t length;
        std::vector<std::pair<long, int>> outside; // label, line
    } cases[] = {
        // The compressed job's eighth line is cut by the gap of 1-7/16-inch labels.
        {BatchJob::Compressed, "3.5x1-7/16@1-2/3", 8, 48, {{1, 8}}},
        {BatchJob::Compressed, "3.5x1-7/16@1-2/3", 7, 48, {}},
        // Standard lines of 48 characters run past a 4-inch label's edge.
        {BatchJob::Standard, "4x1-7/16@1-2/3", 2, 48, {{1, 1}, {1, 2}}},
        {BatchJob::Standard, "4x1-7/16@1-2/3", 8, 38, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.stock + std::string(" ") + std::to_string(test.lines));
        const BatchRequest request{test.job, 1, InputFormat::Csv, "labels.csv", true};
        const std::vector<LabelLines> labels{lines_of(test.lines, test.length)};
        const auto outside = batch_lines_outside(request, labels, stock_of(test.stock),
                                                 paper::CharacterTable::Graphics);
        std::vector<std::pair<long, int>> found;
        for (const paper::LineOutside& line : outside)
            found.emplace_back(line.place, line.line);
        EXPECT_EQ(found, test.outside);
    }
}

} // namespace
} // namespace zorix
