// The PDF as a viewer reads it (poppler-utils): each page the size of the stock by the form,
// and each printed line in the text layer as its text, at its place on the page.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "render/page_files.h"
#include "render/renderer.h"
#include "render_fixture.h"
#include "support/printer_test_stream.h"
#include "support/utf8.h"

namespace zorix::render {
namespace {

using namespace std::string_literals;
using testing::append_utf8;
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
        Renderer renderer(stock_of(stock));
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

    // The lines of page 1 as MuPDF reads them, each with its text and its box.
    static std::vector<Word> mupdf_lines(const std::string& path) {
        const std::string xml =
            output_of("mutool draw -q -F stext -o - '" + path + "' 1 2>/dev/null");
        const std::regex line(R"re(<line bbox="([0-9.]+) ([0-9.]+) ([0-9.]+) ([0-9.]+)")re");
        // A character is itself, or a numeric reference to it.
        const std::regex character(R"re(<char [^>]* c="(&#x([0-9a-f]+);|[^"&])")re");
        std::vector<Word> found;
        std::istringstream elements(xml);
        for (std::string element; std::getline(elements, element);) {
            std::smatch match;
            if (std::regex_search(element, match, line))
                found.push_back({std::stod(match[1]), std::stod(match[2]), std::stod(match[3]),
                                 std::stod(match[4]), ""});
            else if (std::regex_search(element, match, character) && !found.empty()) {
                if (match[2].matched)
                    append_utf8(found.back().text, char32_t(std::stoul(match[2], nullptr, 16)));
                else
                    found.back().text += match[1].str();
            }
        }
        return found;
    }

    // A text box over the dots of a line whose top pin lies at `top_pin`: from above its
    // top pin to below its seventh (capitals stand on pins 1 to 7), within a line's height.
    static void expect_over_the_pins(double top, double bottom, double top_pin) {
        EXPECT_LE(top, top_pin);
        EXPECT_GE(top, top_pin - 3);
        EXPECT_GE(bottom, top_pin + 6);
        EXPECT_LE(bottom, top_pin + 11);
        EXPECT_LE(bottom - top, line_spacing + 1);
    }

    // Page 1 as poppler draws it at `dpi` into a portable anymap, grey (a byte a pixel) or in
    // colour (three): its size and its pixels, row by row from the top left.
    struct Drawing {
        int width = 0, height = 0;
        std::string pixels;
    };
    static Drawing drawn_by_poppler(const std::string& path, int dpi, bool grey) {
        const std::string anymap =
            output_of("pdftoppm " + std::string(grey ? "-gray " : "") + "-r " +
                      std::to_string(dpi) + " -f 1 -l 1 '" + path + "'");
        std::istringstream header(anymap);
        std::string magic;
        int width = 0, height = 0, maximum = 0;
        header >> magic >> width >> height >> maximum;
        return {width, height, anymap.substr(std::size_t(header.tellg()) + 1)};
    }

    // How many pixels of page 1, drawn in grey at 18 dpi, are not white in the left tractor
    // strip (the outer half inch).
    static int marked_in_left_strip(const std::string& path) {
        const Drawing page = drawn_by_poppler(path, 18, true);
        int marked = 0;
        for (int row = 0; row < page.height; ++row)
            for (int column = 0; column < 9; ++column)
                marked +=
                    static_cast<unsigned char>(page.pixels.at(row * page.width + column)) < 250;
        return marked;
    }

    // How many pixels of page 1, drawn at 36 dpi, are red.
    static int red_pixels(const std::string& path) {
        const std::string pixels = drawn_by_poppler(path, 36, false).pixels;
        int red = 0;
        for (std::size_t at = 0; at + 2 < pixels.size(); at += 3)
            red += static_cast<unsigned char>(pixels[at]) > 150 &&
                   static_cast<unsigned char>(pixels[at + 1]) < 100 &&
                   static_cast<unsigned char>(pixels[at + 2]) < 100;
        return red;
    }

    // The procedures of the PDF's glyphs: with the streams uncompressed, each begins with its
    // metrics and d1.
    int glyph_procedures(const std::string& pdf) {
        const std::string plain = folder.path("plain.pdf");
        EXPECT_EQ(std::system(("mutool clean -d '" + pdf + "' '" + plain + "'").c_str()), 0);
        std::istringstream file(read_file(plain));
        int procedures = 0;
        for (std::string line; std::getline(file, line);)
            procedures += line.ends_with(" d1");
        return procedures;
    }

    TemporaryFolder folder;
};

TEST_F(PdfFile, EachPageIsASheetOfTheStockAtFullSize) {
    const struct {
        const char* stock;
        std::string bytes;
        std::vector<std::string> sizes;
    } cases[] = {
        {"plain", "A", {"684 x 792"}},
        {"plain", "A\fB", {"684 x 792", "684 x 792"}},
        {"plain:14-7/8x11", "A", {"1071 x 792"}},
        {"plain:8-1/2x12", "A", {"612 x 864"}},
        {"3.5x15/16", "A", {"324 x 792"}},
        // Seven labels of 1-1/2 inch to a sheet.
        {"4x1-7/16", "A", {"360 x 756"}},
        // ESC C 0 2: forms of 2 inches, both on the first sheet.
        {"plain",
         std::string("\x1B"
                     "C\0\x02"
                     "A\fB",
                     7),
         {"684 x 792"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stock + std::string(" ") + c.bytes);
        EXPECT_EQ(page_sizes(pdf_of_bytes(c.bytes, c.stock)), c.sizes);
    }
}

// The form length says where a form feed goes, not where the perforations are: 12-inch forms
// on 11-inch fanfold start an inch lower on each next sheet.
TEST_F(PdfFile, LongerFormsDriftAcrossThePerforations) {
    const std::string pdf = pdf_of_bytes(std::string("\x1B"
                                                     "C\0\x0C"
                                                     "FIRST\fSECOND\fTHIRD",
                                                     22));
    ASSERT_EQ(page_sizes(pdf), std::vector<std::string>(3, "684 x 792"));
    for (int sheet = 0; sheet < 3; ++sheet) {
        const std::vector<Word> found = words(pdf, sheet + 1);
        ASSERT_EQ(found.size(), 1u) << "sheet " << sheet + 1;
        EXPECT_NEAR(found.front().y_min, words(pdf, 1).front().y_min + sheet * 72.0, 0.01);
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

    // The first word of each line: at the line's first column, its box over the pins.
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
        expect_over_the_pins(firsts[line].y_min, firsts[line].y_max, top_pin);
    }
    // Across a line, each character's cell: "TOOLS" starts five 10 cpi columns in.
    EXPECT_NEAR(words(pdf)[1].x_min, column_zero + 5 * 7.2, 0.01);

    // MuPDF reads the same words on the same lines, each part of a line boxed over its pins.
    // (It parts a line at a gap wider than about 0.8 of the font's size, such as a blank in
    // double width.)
    std::vector<std::string> mupdf_text(printed.size());
    for (const Word& part : mupdf_lines(pdf)) {
        SCOPED_TRACE(part.text);
        const auto line = std::size_t(std::lround((part.y_min - top_of_form) / line_spacing));
        ASSERT_LT(line, printed.size());
        expect_over_the_pins(part.y_min, part.y_max, top_of_form + double(line) * line_spacing);
        mupdf_text[line] += (mupdf_text[line].empty() ? "" : " ") + part.text;
    }
    EXPECT_EQ(mupdf_text, expected);
}

TEST_F(PdfFile, EachGlyphIsDrawnOnceInTheFileHoweverOftenItIsPrinted) {
    std::string bytes;
    for (int line = 0; line < 100; ++line) // on two pages
        bytes += "ACME ACME\r\n";
    bytes += "\x1B"
             "EACME\x1B"
             "F\r\n";
    EXPECT_EQ(glyph_procedures(pdf_of_bytes(bytes)), 8) << "A, C, M and E, upright and bold";
}

// A user-defined character's glyph is that of its dots: once however often it is printed, and
// one more only when a code is defined anew with other dots.
TEST_F(PdfFile, UserDefinedGlyphsAreThoseOfTheDotsPrinted) {
    const auto define = [](char code, char column) {
        return "\x1b&"s + '\0' + code + code + '\x8b' + std::string(11, column);
    };
    std::string bytes = define('A', '\x41') + define('B', '\x41') + define('C', '\x22') +
                        "\x1b%\x01"s + "ABABAB\r\n";
    EXPECT_EQ(glyph_procedures(pdf_of_bytes(bytes)), 1) << "A and B alike, C not printed";
    bytes += define('A', '\x14') + "AB\r\n";
    EXPECT_EQ(glyph_procedures(pdf_of_bytes(bytes)), 2);
    EXPECT_EQ(pdf_text_lines(pdf_of_bytes(bytes)), (std::vector<std::string>{"ABABAB", "AB"}));
}

// An image is drawn as dots, one glyph for each column of pins it fires at its density, and
// adds nothing to the text.
TEST_F(PdfFile, ImagesAreColumnsOfDotsWithoutText) {
    std::string image;
    for (int column = 0; column < 240; ++column)
        image += "\xff\x81\x18"[column % 3];
    const std::string pdf =
        pdf_of_bytes("LOGO \x1bK\xf0\x00"s + image + " AFTER\r\n\x1bZ\xf0\x00"s + image + "\r\n");
    EXPECT_EQ(pdf_text_lines(pdf), (std::vector<std::string>{"LOGO AFTER"}));
    EXPECT_EQ(glyph_procedures(pdf), 8 + 3 + 3) << "L, O, G, A, F, T, E, R; 3 columns twice";
    const std::string plain = folder.path("plain.pdf");
    EXPECT_EQ(read_file(plain).find("/Image"), std::string::npos) << "a bitmap";
}

TEST_F(PdfFile, NationalCharactersAndDoubleHeightAreTextOnTheirLines) {
    const std::string pdf = pdf_of_bytes("\x1bR\x02Stra\x7e"
                                         "e [\\]{|}\r\n"
                                         "\x1bR\x04\\|\x1bR\x05$\x1bR\x01~\r\n"
                                         "\x1bw1Double\x1bw0 height\r\n");
    EXPECT_EQ(pdf_text_lines(pdf),
              (std::vector<std::string>{"Straße ÄÖÜäöü", "Øø¤¨", "Double height"}));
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
    Renderer renderer(stock_of("plain"));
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

// The dots past the label's edge are red, and the characters in the text layer once, whole.
TEST_F(PdfFile, LinesOffTheirLabelsAreRedWithTheirTextOnce) {
    const std::string fitting = pdf_of_bytes("\x1BW1" + std::string(19, '8'), "4x15/16");
    EXPECT_EQ(red_pixels(fitting), 0);
    const std::string over = pdf_of_bytes(testing::printer_test_stream, "4x15/16");
    EXPECT_GT(red_pixels(over), 0);
    EXPECT_EQ(pdf_text_lines(over),
              (std::vector<std::string>{"Line 1 TEST - ZORIX 4.07", "Line 2",
                                        "123456789012345678901234", "-Thanks"}));
}

TEST_F(PdfFile, AJobForRealPaperLeavesTheStockOut) {
    Renderer renderer(stock_of("plain"));
    renderer.print("JOB\r\n");
    const std::string job = save(renderer.job_pdf(), "job.pdf");
    EXPECT_EQ(marked_in_left_strip(job), 0) << "holes printed on real paper";
    EXPECT_GT(marked_in_left_strip(pdf_of_bytes("JOB\r\n")), 0) << "the file shows the stock";
}

} // namespace
} // namespace zorix::render
