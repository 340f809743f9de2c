// The PDF as the PDF engines draw it: poppler (pdftoppm: Evince, Okular, CUPS's filters),
// MuPDF (mutool: zathura, SumatraPDF) and Ghostscript (gs: CUPS's gstoraster), each beside
// zorix-render's own picture of the same page at the same resolution. Every line, in every
// mode, has about the picture's ink, and the dots of a struck row stay apart; in the PDF of
// a file and in a job's PDF for CUPS alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "render/page_files.h"
#include "render/renderer.h"
#include "render_fixture.h"

namespace zorix::render {
namespace {

constexpr double inch = 72;
constexpr double column_zero = 0.75 * inch; // on plain stock
constexpr double top_of_form = inch / 6;
constexpr double line_spacing = inch / 6;
// The strikes of a row at 10 cpi: every other dot column of 1/120 inch.
constexpr double strike_step = inch / 60;

struct Line {
    const char* mode;
    std::string bytes;
};

using namespace std::string_literals;

// An image of `columns` columns of changing pins, 4 inches wide.
std::string image(const std::string& command, int columns) {
    std::string bytes = command + char(columns % 256) + char(columns / 256);
    for (int column = 0; column < columns; ++column)
        bytes += char((column * 37) ^ (column >> 3));
    return bytes;
}

// One line in each mode, on a form of 2 inches (ESC C 0 2), so that the pages stay small at
// 600 dpi. The eighth is a row of dots alone: underlined blanks.
const std::vector<Line> lines = {
    {"normal", "ACME Tools 1234 gjpqy"},
    {"condensed", "\x0F"
                  "Condensed 5678 gjpqy\x12"},
    {"double width", "\x1BW1Wide 90\x1BW0"},
    {"bold", "\x1B"
             "EBold line 12\x1B"
             "F"},
    {"italic", "\x1B"
               "4Italic line\x1B"
               "5"},
    {"underline", "\x1B-1Underlined\x1B-0"},
    {"box characters", "\xC9\xCD\xCB\xCD\xBB \xCC\xCE\xB9 \xDA\xC4\xC2\xC4\xBF \xB3\xC5 "
                       "\xB0\xB1\xB2\xDB"},
    {"underlined blanks", "\x1B-1          \x1B-0"},
    {"image at 60 dpi", image("\x1BK", 240)},
    {"image at 240 dpi", image("\x1BZ", 960)},
    {"user-defined characters", "\x1B&\x00"s + "AB" +
                                    "\x8B\x40\x00\xA0\x00\x11\x00\x0A\x00\x04\x00\xFF"s +
                                    "\x0B\xFF\x00\x81\x00\x81\x00\x81\x00\x81\x00\xFF"s +
                                    "\x1B%\x01"s + "ABBA BAAB\x1B%\x00"s},
};
constexpr std::size_t dot_row_line = 7;

std::string capture() {
    std::string bytes("\x1B"
                      "C\0\x02",
                      4);
    for (const Line& line : lines)
        bytes += line.bytes + "\r\n";
    return bytes;
}

double top_pin_of(std::size_t line) {
    return top_of_form + double(line) * line_spacing;
}

struct Engine {
    const char* name;
    const char* package;
    // The command that draws page 1 of `pdf` into the PNG file `stem`.png at `dpi`.
    std::string (*command)(const std::string& pdf, const std::string& stem, int dpi);
};
const Engine engines[] = {
    {"poppler", "poppler-utils",
     [](const std::string& pdf, const std::string& stem, int dpi) {
         return "pdftoppm -gray -png -singlefile -r " + std::to_string(dpi) + " '" + pdf + "' '" +
                stem + "'";
     }},
    {"MuPDF", "mupdf-tools",
     [](const std::string& pdf, const std::string& stem, int dpi) {
         return "mutool draw -q -c gray -r " + std::to_string(dpi) + " -o '" + stem + ".png' '" +
                pdf + "' 1 2>/dev/null";
     }},
    {"Ghostscript", "ghostscript",
     [](const std::string& pdf, const std::string& stem, int dpi) {
         return "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -dTextAlphaBits=4 "
                "-dGraphicsAlphaBits=4 -dFirstPage=1 -dLastPage=1 -r" +
                std::to_string(dpi) + " -o '" + stem + ".png' '" + pdf + "'";
     }},
};

enum class PdfKind { File, Job };

using Case = std::tuple<const Engine*, int, PdfKind>;

// The capture's PDFs, its pictures and the engines' drawings, each made once for all tests.
class Drawings {
  public:
    Drawings() : renderer_(stock_of("plain")) {
        renderer_.print(capture());
        // The picture is of the first page, which the job's form feed leaves as it is.
        pdfs_[PdfKind::File] = folder_.path("labels.pdf");
        EXPECT_TRUE(renderer_.write_pdf(pdfs_[PdfKind::File]));
        pdfs_[PdfKind::Job] = folder_.path("job.pdf");
        std::ofstream(pdfs_[PdfKind::Job], std::ios::binary) << renderer_.job_pdf().value();
    }

    cairo_surface_t* picture(int dpi) {
        Image& image = pictures_[dpi];
        if (!image) image.reset(raster_of(renderer_.painter(), renderer_.pages(), 0, dpi));
        return image.get();
    }

    // Nothing, with a failure, when the engine is missing or fails.
    cairo_surface_t* drawing(const Case& c) {
        const auto [engine, dpi, kind] = c;
        Image& image = drawings_[c];
        if (image) return image.get();
        const std::string stem =
            folder_.path(std::string(engine->name) + "-" + std::to_string(dpi) + "-" +
                         (kind == PdfKind::File ? "file" : "job"));
        const int status = std::system(engine->command(pdfs_[kind], stem, dpi).c_str());
        image = read_png(stem + ".png");
        if (status != 0 || !image)
            ADD_FAILURE() << engine->name << " drew nothing (status " << status << "): is Debian's "
                          << engine->package << " installed?";
        return image.get();
    }

  private:
    TemporaryFolder folder_;
    Renderer renderer_;
    std::map<PdfKind, std::string> pdfs_;
    std::map<int, Image> pictures_;
    std::map<Case, Image> drawings_;
};

Drawings& drawings() {
    static Drawings made;
    return made;
}

class PdfEngine : public ::testing::TestWithParam<Case> {
  protected:
    int dpi() const { return std::get<1>(GetParam()); }
};

TEST_P(PdfEngine, EveryLineHasThePicturesInk) {
    cairo_surface_t* picture = drawings().picture(dpi());
    cairo_surface_t* drawing = drawings().drawing(GetParam());
    ASSERT_TRUE(drawing);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        SCOPED_TRACE(lines[line].mode);
        // The line's band, clear of the tractor strips and the perforations.
        const Area band{column_zero - 4, top_pin_of(line) - 2, 5 * inch, line_spacing};
        const double expected = ink(picture, dpi(), band);
        ASSERT_GT(expected, 0);
        EXPECT_NEAR(ink(drawing, dpi(), band) / expected, 1, 0.4);
    }
}

// The darkest pixel of the rows from `y` to `y + height` in each pixel column from `x` on.
std::vector<double> row_profile(cairo_surface_t* image, double dpi, double x, double y,
                                double width, double height) {
    std::vector<double> profile;
    for (double column = x; column < x + width; column += 72 / dpi) {
        double darkest = 0;
        for (double row = y; row < y + height; row += 72 / dpi)
            darkest = std::max(darkest, darkness(image, dpi, column, row));
        profile.push_back(darkest);
    }
    return profile;
}

TEST_P(PdfEngine, DotsOfAStruckRowStayApart) {
    cairo_surface_t* drawing = drawings().drawing(GetParam());
    ASSERT_TRUE(drawing);
    // At 150 dpi two dots 1/60 inch apart are 2.5 pixels apart, and between them lies a
    // pixel clearly lighter than they are. At 600 dpi paper shows between them.
    const double most_between = dpi() < 300 ? 0.6 : 0.15;
    const double pin_9 = top_pin_of(dot_row_line) + 8;
    for (int strike = 1; strike < 12; ++strike) {
        SCOPED_TRACE("after strike " + std::to_string(strike));
        const double centre = column_zero + (strike + 0.5) * strike_step;
        const double pixel = 72.0 / dpi();
        const std::vector<double> dot =
            row_profile(drawing, dpi(), centre - pixel, pin_9 - pixel, 2 * pixel, 2 * pixel);
        const std::vector<double> between = row_profile(
            drawing, dpi(), centre + pixel / 2, pin_9 - pixel, strike_step - pixel, 2 * pixel);
        const double darkest = *std::max_element(dot.begin(), dot.end());
        const double lightest = *std::min_element(between.begin(), between.end());
        EXPECT_GT(darkest, 0.3) << "no dot";
        EXPECT_LT(lightest, most_between * darkest);
    }
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    const Engine* engine = std::get<0>(info.param);
    const std::string kind = std::get<2>(info.param) == PdfKind::File ? "File" : "Job";
    return std::string(engine->name) + kind + "At" + std::to_string(std::get<1>(info.param)) +
           "Dpi";
}

INSTANTIATE_TEST_SUITE_P(
    PdfEngines, PdfEngine,
    ::testing::Combine(::testing::Values(&engines[0], &engines[1], &engines[2]),
                       ::testing::Values(150, 600), ::testing::Values(PdfKind::File, PdfKind::Job)),
    case_name);

} // namespace
} // namespace zorix::render
