// The README's tables of which job fits which stock are what the fit check finds for ZORIX's
// own jobs, each line at its longest: the characters of a line that fit across 3.5- and
// 4-inch labels, the paper each job feeds, and the lines that leave their labels down the
// stock with one copy, two copies and two jobs in a row. A failure shows the tables as they
// should read.
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "printed_marks.h"
#include "support/job_streams.h"

namespace zorix::paper {
namespace {

using testing::envelope_job_stream;
using testing::label_job_stream;

const std::string digits_48 = "123456789012345678901234567890123456789012345678";
const std::string digits_24 = digits_48.substr(0, 24);
const std::string zip_plus_four = "12345-6789";

struct Job {
    const char* name;
    const char* prints;
    bool has_copies;
    // Its longest printed line, and for the envelope the ZIP code's.
    std::string line;
    std::string zip_line;
    std::function<std::string(int copies)> stream;
};

std::string label_job(LabelMode mode, const std::string& line, int copies) {
    const std::size_t count = mode == LabelMode::DoubleSize ? 4 : 8;
    return label_job_stream(mode, std::vector<std::string>(count, line), copies);
}

const std::vector<Job>& jobs() {
    static const std::vector<Job> all = {
        {"0. Printer test", "4 double-width lines of 24 positions", false, digits_24, "",
         [](int) { return testing::printer_test_job_stream(); }},
        {"1. Standard", "8 lines of 48 characters at 10 cpi", true, digits_48, "",
         [](int copies) { return label_job(LabelMode::Standard, digits_48, copies); }},
        {"2. Double size", "4 double-width lines of 24 characters", true, digits_24, "",
         [](int copies) { return label_job(LabelMode::DoubleSize, digits_24, copies); }},
        {"3. Compressed", "8 lines of 48 characters at 17 cpi", true, digits_48, "",
         [](int copies) { return label_job(LabelMode::Compressed, digits_48, copies); }},
        {"4. Envelope", "4 double-width lines of 24 characters, the ZIP+4 code 14 columns in",
         false, digits_24, zip_plus_four,
         [](int) { return envelope_job_stream(digits_24, digits_24, digits_24, zip_plus_four); }},
    };
    return all;
}

// How many characters of the printed line `text` lie on the label.
int fitting(const std::vector<LineOutside>& outside, const std::string& text) {
    for (const LineOutside& line : outside)
        if (line.text == text && !line.past_edge.empty()) return line.past_edge.first - 1;
    return int(text.size());
}

std::string of(int fit, const std::string& text) {
    return fit == int(text.size()) ? "all " + std::to_string(fit)
                                   : std::to_string(fit) + " of " + std::to_string(text.size());
}

std::string across(const Job& job, const char* stock) {
    const auto outside = lines_outside_on(stock, job.stream(1));
    std::string cell = of(fitting(outside, job.line), job.line);
    if (!job.zip_line.empty())
        cell += "; ZIP+4 " + of(fitting(outside, job.zip_line), job.zip_line);
    return cell;
}

// "1-2/3 inch" for lines of 1/6 inch.
std::string inches(int lines) {
    static const char* const sixths[] = {"", "1/6", "1/3", "1/2", "2/3", "5/6"};
    const int whole = lines / 6, part = lines % 6;
    std::string text = whole ? std::to_string(whole) : "";
    if (part) text += (whole ? "-" : "") + std::string(sixths[part]);
    return text + " inch";
}

std::string lines_fed(int lines) {
    return std::to_string(lines) + " lines (" + inches(lines) + ")";
}

std::string fed(const Job& job) {
    const auto feeds = [&](int copies) {
        const std::string bytes = job.stream(copies);
        return int(std::count(bytes.begin(), bytes.end(), '\n'));
    };
    if (!job.has_copies) return lines_fed(feeds(1));
    const int copy = feeds(2) - feeds(1), more = feeds(1) - copy;
    std::string cell = lines_fed(copy) + " a copy";
    if (more) cell += ", and " + lines_fed(more) + " more a job";
    return cell;
}

std::string across_table() {
    std::string table = "| Job | Lines at their longest | Paper fed | On 3.5-inch labels | "
                        "On 4-inch labels |\n|---|---|---|---|---|\n";
    for (const Job& job : jobs())
        table += std::string("| ") + job.name + " | " + job.prints + " | " + fed(job) + " | " +
                 across(job, "3.5x15/16") + " | " + across(job, "4x15/16") + " |\n";
    return table;
}

// The lines that leave their labels down the stock, as "label 1 line 6, label 2 line 4".
std::string down(const std::string& bytes, const char* stock) {
    std::string cell;
    for (const LineOutside& line : lines_outside_on(stock, bytes))
        if (!line.pins_above.empty() || !line.pins_below.empty())
            cell += (cell.empty() ? "" : ", ") + std::string("label ") +
                    std::to_string(line.place) + " line " + std::to_string(line.line);
    return cell.empty() ? "none" : cell;
}

// The stocks of one label height and pitch: the lines leave their labels alike on each.
const std::vector<std::pair<const char*, std::vector<const char*>>> pitches = {
    {"15/16-inch labels, 1-inch pitch: `3.5x15/16`, `4x15/16`", {"3.5x15/16", "4x15/16"}},
    {"1-7/16-inch labels, 1-1/2-inch pitch: `4x1-7/16`", {"4x1-7/16"}},
    {"1-7/16-inch labels, 1-2/3-inch pitch: `4x1-7/16@1-2/3`, `3.5x1-7/16@1-2/3`",
     {"4x1-7/16@1-2/3", "3.5x1-7/16@1-2/3"}},
};

std::string down_row(const std::string& name, const std::string& bytes) {
    std::string row = "| " + name + " |";
    for (const auto& [heading, stocks] : pitches) {
        const std::string cell = down(bytes, stocks.front());
        for (const char* stock : stocks)
            EXPECT_EQ(down(bytes, stock), cell) << name << " on " << stock;
        row += " " + cell + " |";
    }
    return row + "\n";
}

std::string down_table() {
    std::string table = "| Job |";
    for (const auto& [heading, stocks] : pitches)
        table += std::string(" ") + heading + " |";
    table += "\n|---|---|---|---|\n";
    for (const Job& job : jobs()) {
        const std::string one = job.stream(1);
        if (job.has_copies) {
            table += down_row(std::string(job.name) + ", 1 copy", one);
            table += down_row(std::string(job.name) + ", 2 copies", job.stream(2));
        } else {
            table += down_row(std::string(job.name), one);
        }
        table += down_row(std::string(job.name) + ", two jobs in a row", one + one);
    }
    return table;
}

std::string readme() {
    std::ifstream in(ZORIX_README);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FitTable, ReadmeTablesAreTheFitChecksFindings) {
    const std::string text = readme();
    ASSERT_FALSE(text.empty()) << ZORIX_README;
    for (const std::string& table : {across_table(), down_table()})
        EXPECT_NE(text.find(table), std::string::npos) << "The README should hold:\n" << table;
}

} // namespace
} // namespace zorix::paper
