// The PDF as a viewer reads it (poppler-utils): each page the size of the stock by the form,
// and each printed line in the text layer as its text, at its place on the page.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "render/page_files.h"
#include "render/renderer.h"
#include "render_fixture.h"

namespace zorix::render {
namespace {

using testing::pdf_text_lines;

constexpr double column_zero = 54; // 3/4 inch, on plain stock
constexpr double top_of_form = 12; // 1/6 inch
constexpr double line_spacing = 12;

struct Word {
    double x_min, y_min, x_max, y_max;
    std::string text;
};

class PdfFile : public ::testing::Test {
  protected:
    std::string pdf_of_bytes(std::string_view bytes, std::string_view stock = "plain") {
        Renderer renderer(test_font(), stock_of(stock));
        renderer.print(bytes);
        const std::string path = folder.path("labels.pdf");
        EXPECT_TRUE(renderer.write_pdf(path));
        return path;
    }
    std::string save(const std::optional<std::string>& pdf, std::string_view name) {
        const std::string path = folder.path(name);
        std::ofstream(path, std::ios::binary) << pdf.value();
        return path;
    }

    // "684 x 792" for each page.
    static std::vector<std::string> page_sizes(const std::string& path) {
        std::istringstream info(output_of("pdfinfo -f 1 -l 99 '" + path + "'"));
        std::vector<std::string> sizes;
        const std::regex size(R"(^Page +\d+ size: +([0-9.]+ x [0-9.]+) pts)");
        for (std::string line; std::getline(info, line);) {
            std::smatch match;
            if (std::regex_search(line, match, size)) sizes.push_back(match[1]);
        }
        return sizes;
    }
    // The words of page `page` (from 1) with their boxes.
    static std::vector<Word> words(const std::string& path, int page = 1) {
        const std::string xml = output_of("pdftotext -bbox -f " + std::to_string(page) + " -l " +
                                          std::to_string(page) + " '" + path + "' -");
        const std::regex word(
            R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
        std::vector<Word> found;
        for (std::sregex_iterator it(xml.begin(), xml.end(), word), end; it != end; ++it)
            found.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                             std::stod((*it)[4]), (*it)[5]});
        return found;
    }

    // How many pixels of page 1, drawn in grey at 18 dpi, are not white in the left tractor
    // strip (the outer half inch).
    static int marked_in_left_strip(const std::string& path) {
        const std::string pgm = output_of("pdftoppm -gray -r 18 -f 1 -l 1 '" + path + "'");
        std::istringstream header(pgm);
        std::string magic;
        int width = 0, height = 0, maximum = 0;
        header >> magic >> width >> height >> maximum;
        const std::size_t pixels = std::size_t(header.tellg()) + 1;
        int marked = 0;
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < 9; ++column)
                marked += static_cast<unsigned char>(pgm.at(pixels + row * width + column)) < 250;
        return marked;
    }

    TemporaryFolder folder;
};

TEST_F(PdfFile, EachPageIsTheStockByTheFormAtFullSize) {
    const struct {
        const char* stock;
        std::string bytes;
        std::vector<std::string> sizes;
    } cases[] = {
        {"plain", "A", {"684 x 792"}},
        {"3.5x15/16", "A", {"324 x 792"}},
        {"4x1-7/16", "A", {"360 x 792"}},
        // ESC C 0 2: forms of 2 inches, from the head's line on.
        {"plain",
         std::string("\x1B"
                     "C\0\x02"
                     "A\fB",
                     7),
         {"684 x 144", "684 x 144"}},
        {"plain", "A\fB", {"684 x 792", "684 x 792"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stock + std::string(" ") + c.bytes);
        EXPECT_EQ(page_sizes(pdf_of_bytes(c.bytes, c.stock)), c.sizes);
    }
}

TEST_F(PdfFile, EachPrintedLineIsItsTextAtItsPlace) {
    const std::vector<std::pair<std::string, std::string>> printed = {
        {"ACME TOOLS\r\n", "ACME TOOLS"},
        {"  12 HIGH ST\r\n", "12 HIGH ST"},
        {"\x1B"
         "EBold line\x1B"
         "F\r\n",
         "Bold line"},
        {"\x1BGDouble strike\x1BH\r\n", "Double strike"},
        {"\x0F"
         "Condensed line\x12\r\n",
         "Condensed line"},
        {"\x1BW1Wide line\x1BW0\r\n", "Wide line"},
        {"\x1B"
         "4Italic line\x1B"
         "5\r\n",
         "Italic line"},
        {"\x1B-1Underlined line\x1B-0\r\n", "Underlined line"},
        {"Caf\x82 M\x81"
         "ller \xC9\xCD\xBB\r\n",
         "Café Müller ╔═╗"},
    };
    std::string bytes;
    std::vector<std::string> expected;
    for (const auto& [sent, text] : printed) {
        bytes += sent;
        expected.push_back(text);
    }
    const std::string pdf = pdf_of_bytes(bytes);
    EXPECT_EQ(pdf_text_lines(pdf), expected);

    // The first word of each line: at the line's first column, the box around its pins.
    std::vector<Word> firsts;
    double last_top = -1;
    for (const Word& word : words(pdf))
        if (word.y_min > last_top + 1) {
            firsts.push_back(word);
            last_top = word.y_min;
        }
    ASSERT_EQ(firsts.size(), printed.size());
    for (std::size_t line = 0; line < firsts.size(); ++line) {
        SCOPED_TRACE(firsts[line].text);
        const double top_pin = top_of_form + double(line) * line_spacing;
        EXPECT_NEAR(firsts[line].x_min, column_zero + (line == 1 ? 2 * 7.2 : 0), 0.01);
        EXPECT_LE(firsts[line].y_min, top_pin);
        EXPECT_GE(firsts[line].y_max, top_pin + 8);
        EXPECT_LT(firsts[line].y_max - firsts[line].y_min, 2 * line_spacing);
    }
    // Across a line, each character's cell: "TOOLS" starts five 10 cpi columns in.
    EXPECT_NEAR(words(pdf)[1].x_min, column_zero + 5 * 7.2, 0.01);
}

TEST_F(PdfFile, LinesPastTheFormGoOnTheNextPage) {
    std::string bytes;
    for (int line = 1; line <= 70; ++line)
        bytes += "LINE" + std::to_string(line) + "\r\n";
    const std::string pdf = pdf_of_bytes(bytes);
    ASSERT_EQ(page_sizes(pdf).size(), 2u);
    const std::vector<Word> second = words(pdf, 2);
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.front().text, "LINE67");
    EXPECT_LE(second.front().y_min, top_of_form);
    EXPECT_EQ(pdf_text_lines(pdf).size(), 70u);
}

TEST_F(PdfFile, EachJobIsAPdfOfItsOwnFromTheTopOfAForm) {
    Renderer renderer(test_font(), stock_of("plain"));
    renderer.print("\r\n\r\nFIRST JOB\r\n");
    const std::string first = save(renderer.job_pdf(), "first.pdf");
    EXPECT_EQ(renderer.job_pdf(), "") << "a job that printed nothing";
    renderer.print("SECOND JOB\r\n");
    const std::string second = save(renderer.job_pdf(), "second.pdf");

    EXPECT_EQ(pdf_text_lines(first), std::vector<std::string>{"FIRST JOB"});
    EXPECT_EQ(pdf_text_lines(second), std::vector<std::string>{"SECOND JOB"});
    EXPECT_EQ(page_sizes(second), std::vector<std::string>{"684 x 792"});
    EXPECT_NEAR(words(first).front().y_min, words(second).front().y_min + 2 * line_spacing, 0.01);
}

TEST_F(PdfFile, AJobForRealPaperLeavesTheStockOut) {
    Renderer renderer(test_font(), stock_of("plain"));
    renderer.print("JOB\r\n");
    const std::string job = save(renderer.job_pdf(), "job.pdf");
    EXPECT_EQ(marked_in_left_strip(job), 0) << "holes printed on real paper";
    EXPECT_GT(marked_in_left_strip(pdf_of_bytes("JOB\r\n")), 0) << "the file shows the stock";
}

} // namespace
} // namespace zorix::render
