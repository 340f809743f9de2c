// The drawn page, sampled: ink at the centre of every dot the head strikes, paper at the
// places of the grid it leaves out, the stock around them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/dot_font.h"
#include "render/page_painter.h"
#include "render_fixture.h"

namespace zorix::render {
namespace {

// Fine enough that a dot (0.3 mm) and the gap to the next place on the grid (0.6 point at
// 10 cpi) are several pixels each.
constexpr double dpi = 1200;
constexpr double inch = 72;
// Where the head's column 0 and the top of form sit: plain stock, and 3.5x15/16 labels.
constexpr double plain_column_zero = 0.75 * inch;
constexpr double plain_top_of_form = inch / 6;
constexpr double label_column_zero = 0.5 * inch + inch / 8;
constexpr double label_top_of_form = inch / 32 + inch / 16;
// A dot column at 10 cpi, and the pins.
constexpr double column = 0.1 * inch / 12;
constexpr double pin = 1;
// How dark the centre of a dot is, and a place the head left out.
constexpr double inked = 0.6;
constexpr double blank = 0.1;

using namespace std::string_literals;

// The part of page `index` inside `area`, drawn as the PNG pages are.
Image drawn(const PagePainter& painter, const std::vector<paper::Page>& pages, std::size_t index,
            Area area, StockDrawing stock = StockDrawing::Shown, double resolution = dpi) {
    const double scale = resolution / inch;
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(std::ceil(area.width * scale)),
                                   int(std::ceil(area.height * scale)));
    cairo_t* cr = cairo_create(image);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -area.x, -area.y);
    painter.paint(cr, paper::FormsOnStock(pages, painter.layout().geometry), index, stock);
    cairo_destroy(cr);
    return Image(image);
}

class PageRaster : public ::testing::Test {
  protected:
    // The first cell of the first line, at (left, top) on a stock, and `width` by `height`
    // points around it.
    void draw_cell(std::string_view bytes, std::string_view stock, double left, double top,
                   std::size_t page = 0, double width = 20, double height = 14,
                   double resolution = dpi) {
        painter = std::make_unique<PagePainter>(stock_of(stock));
        pages = printed_pages(bytes);
        area = {left - 2, top - 2, width, height};
        image = drawn(*painter, pages, page, area, StockDrawing::Shown, resolution);
        origin_x = left;
        origin_y = top;
    }
    // The first line on plain stock.
    void draw_line(std::string_view bytes, double width = 20, double height = 14) {
        draw_cell(bytes, "plain", plain_column_zero, plain_top_of_form, 0, width, height);
    }
    double ink(double dx, double dy) const {
        return darkness(image.get(), dpi, origin_x + dx - area.x, origin_y + dy - area.y);
    }
    // The place of dot column `c` (from 0) and pin `r` in the cell.
    double ink_at_dot(double c, double r, double column_width = column) const {
        return ink((c + 0.5) * column_width, r * pin);
    }
    // Ink at every dot a character of these dots strikes in its cell, paper at every other
    // place of the grid; each row on `rows_a_row` pins.
    void expect_dots(const DotMatrix& dots, int rows_a_row = 1) const {
        for (int row = 0; row < dot_rows; ++row)
            for (int c = 0; c < dot_columns; ++c)
                for (int r = rows_a_row * row; r < rows_a_row * (row + 1); ++r) {
                    if ((struck_row(dots.rows[row], false) >> c) & 1)
                        EXPECT_GT(ink_at_dot(c, r), inked) << "dot " << c << ", pin " << r;
                    else
                        EXPECT_LT(ink_at_dot(c, r), blank) << "rest " << c << ", pin " << r;
                }
        EXPECT_LT(ink_at_dot(0, rows_a_row * dot_rows), blank) << "below the cell";
    }

    std::unique_ptr<PagePainter> painter;
    std::vector<paper::Page> pages;
    Area area{};
    Image image;
    double origin_x = 0, origin_y = 0;
};

TEST_F(PageRaster, FullBlockStrikesEveryOtherColumnOnEveryPin) {
    for (const auto& [stock, left, top] :
         {std::tuple{"plain", plain_column_zero, plain_top_of_form},
          std::tuple{"3.5x15/16", label_column_zero, label_top_of_form}}) {
        SCOPED_TRACE(stock);
        draw_cell("\xDB", stock, left, top);
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 12; ++c) {
                if (c % 2 == 0)
                    EXPECT_GT(ink_at_dot(c, r), inked) << "dot " << c << ", pin " << r;
                else
                    EXPECT_LT(ink_at_dot(c, r), blank) << "rest " << c << ", pin " << r;
            }
        // Nothing between the pins, nor beyond the cell.
        for (int r = 0; r < 8; ++r)
            EXPECT_LT(ink_at_dot(0, r + 0.5), blank) << "below pin " << r;
        EXPECT_LT(ink_at_dot(0, 9), blank);
        EXPECT_LT(ink_at_dot(-1, 0), blank);
    }
}

TEST_F(PageRaster, DoubleWidthStrikesEveryColumnTwiceWithTheSameRest) {
    draw_cell("\x1BW1\xDB", "plain", plain_column_zero, plain_top_of_form);
    // The strikes of the 12 columns of 1/60 inch are 1/120 inch apart.
    for (int strike = 0; strike < 24; ++strike) {
        if (strike % 2 == 0)
            EXPECT_GT(ink_at_dot(strike, 3), inked) << strike;
        else
            EXPECT_LT(ink_at_dot(strike, 3), blank) << strike;
    }
}

TEST_F(PageRaster, BoldFillsTheRestsAndDoubleStrikeTheRowsBetweenThePins) {
    draw_cell("\x1B"
              "E\xDB",
              "plain", plain_column_zero, plain_top_of_form);
    EXPECT_GT(ink_at_dot(1, 4), inked);
    EXPECT_LT(ink_at_dot(0, 4.5), blank);
    draw_cell("\x1BG\xDB", "plain", plain_column_zero, plain_top_of_form);
    EXPECT_LT(ink_at_dot(1, 4), blank);
    EXPECT_GT(ink_at_dot(0, 4 + 1.0 / 3), inked);
}

TEST_F(PageRaster, UnderlinedBlankIsARowOfDotsOnTheBottomPin) {
    draw_cell("\x1B-1 \x1B-0", "plain", plain_column_zero, plain_top_of_form);
    for (int c = 0; c < 12; c += 2) {
        EXPECT_GT(ink_at_dot(c, 8), inked) << c;
        EXPECT_LT(ink_at_dot(c, 7), blank) << c;
    }
}

// Each density's columns at their dots' centres, in the middle of each column's step: pins
// 1-8 of the first column, 1, 3, 5 and 7 of the fifth, 2, 4, 6 and 8 of the ninth, and paper
// two columns beside each.
TEST_F(PageRaster, ImageColumnsStrikeTheirPinsInEveryDensity) {
    const struct {
        const char* name;
        std::string command;
        int step; // in 1/720 inch
    } densities[] = {
        {"60", "\x1bK", 12},     {"120", "\x1bL", 6},     {"240", "\x1bZ", 3},
        {"80", "\x1b*\x04", 9},  {"72", "\x1b*\x05", 10}, {"90", "\x1b*\x06", 8},
        {"144", "\x1b*\x07", 5},
    };
    const std::string data = "\xff\0\0\0\xaa\0\0\0\x55"s;
    for (const auto& density : densities) {
        SCOPED_TRACE(density.name);
        draw_line(density.command + "\x09\x00"s + data);
        const double step = density.step * inch / 720;
        for (int r = 0; r < 9; ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(ink_at_dot(0, r, step) > inked, r < 8);
            EXPECT_EQ(ink_at_dot(4, r, step) > inked, r % 2 == 0 && r < 8);
            EXPECT_EQ(ink_at_dot(8, r, step) > inked, r % 2 == 1);
            for (const int rest : {2, 6})
                EXPECT_LT(ink_at_dot(rest, r, step), blank) << rest;
        }
    }
}

TEST_F(PageRaster, NinePinColumnsReachPinNineAndHighSpeedLeavesOutNeighbours) {
    const double step = 0.6; // 120 dpi
    draw_line("\x1b^\x01\x02\x00\xff\x80\x00\x80"s);
    for (int r = 0; r < 9; ++r) {
        EXPECT_GT(ink_at_dot(0, r, step), inked) << r;
        EXPECT_EQ(ink_at_dot(1, r, step) > inked, r == 8) << r;
    }
    draw_line("\x1bY\x03\x00\xff\xff\xff"s);
    EXPECT_GT(ink_at_dot(0, 3, step), inked);
    EXPECT_LT(ink_at_dot(1, 3, step), blank);
    EXPECT_GT(ink_at_dot(2, 3, step), inked);
}

// An image surface puts each glyph on a whole pixel; the columns still stand evenly apart. At
// 150 dpi, columns of 1/72 inch are 2.08 pixels apart: each dot's ink lies within a quarter
// of a pixel of its place.
TEST_F(PageRaster, ImageColumnsStandEvenlyApartAtLowResolutions) {
    constexpr double low = 150;
    std::string data;
    for (int k = 0; k < 12; ++k)
        data += "\x80\x00"s;
    draw_cell("\x1b*\x05\x18\x00"s + data, "plain", plain_column_zero, plain_top_of_form, 0, 60, 6,
              low);
    const double pixel = inch / low;
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        const double centre = (2 * k + 0.5) * 1.0; // points from column 0
        double weight = 0, moment = 0;
        for (double x = centre - 2 * pixel; x < centre + 2 * pixel; x += pixel) {
            const double column_middle =
                (std::floor((origin_x + x - area.x) / pixel) + 0.5) * pixel - origin_x + area.x;
            for (double y = -pixel; y <= pixel; y += pixel) {
                const double dark =
                    darkness(image.get(), low, origin_x + x - area.x, origin_y + y - area.y);
                weight += dark;
                moment += dark * column_middle;
            }
        }
        ASSERT_GT(weight, 0);
        EXPECT_NEAR(moment / weight, centre, pixel / 4);
    }
}

TEST_F(PageRaster, UserDefinedCharacterIsDrawnFromItsData) {
    // A diagonal of six dots, two half-columns apart, from pin 1 down; a descender one lower.
    const std::string columns = "\x80\0\x40\0\x20\0\x10\0\x08\0\x04"s;
    DotMatrix diagonal;
    for (int k = 0; k < 6; ++k)
        diagonal.rows[k] = std::uint16_t(1u << (2 * k));
    for (const bool descender : {false, true}) {
        SCOPED_TRACE(descender ? "descender" : "upper eight pins");
        const char attribute = descender ? '\x0b' : '\x8b';
        draw_line("\x1b&\x00"s + "AA" + attribute + columns + "\x1b%\x01"s + "A");
        DotMatrix expected;
        for (int row = 0; row + 1 < dot_rows; ++row)
            expected.rows[row + (descender ? 1 : 0)] = diagonal.rows[row];
        expect_dots(expected);
    }
}

TEST_F(PageRaster, NationalCharacterIsItsGlyph) {
    draw_line("\x1bR\x09\\"); // Norway's Ø
    expect_dots(glyph_dots(258, false));
}

TEST_F(PageRaster, DoubleHeightStrikesEachPinRowTwice) {
    draw_line("\x1bw1E", 20, 24);
    expect_dots(glyph_dots('E', false), 2);
}

TEST_F(PageRaster, LastLineOfAFormRunsOntoTheNextPage) {
    // Line 66 starts 65 lines of 1/6 inch below the top of form: at the next perforation.
    draw_cell(std::string(65, '\n') + "\xDB", "plain", plain_column_zero, 0, 1);
    EXPECT_GT(ink_at_dot(0, 4), inked);
    EXPECT_GT(ink_at_dot(0, 8), inked);
}

TEST_F(PageRaster, StockShowsItsHolesStripsAndLabels) {
    const auto page = printed_pages("");
    for (const bool labels : {false, true}) {
        SCOPED_TRACE(labels ? "labels" : "plain");
        const PagePainter painter(stock_of(labels ? "3.5x15/16" : "plain"));
        // The first hole lies 1/4 inch from the edge and from the perforation.
        const Image corner = drawn(painter, page, 0, {0, 0, 36, 36});
        EXPECT_GT(darkness(corner.get(), dpi, 18, 18), 0.4);
        const std::uint32_t strip = colour_at(corner.get(), dpi, 18, 35);
        // Between the strips: the first label (1/32 to 31/32 inch) and the gap after it.
        const Image middle = drawn(painter, page, 0, {100, 60, 20, 20});
        const std::uint32_t on_label = colour_at(middle.get(), dpi, 10, 4);
        const std::uint32_t between = colour_at(middle.get(), dpi, 10, 12);
        EXPECT_EQ(on_label, 0xFFFFFFu);
        if (labels) {
            EXPECT_NE(between, 0xFFFFFFu);
            EXPECT_EQ(strip, between);
        } else {
            EXPECT_EQ(between, 0xFFFFFFu);
            EXPECT_EQ(strip, 0xFFFFFFu);
        }
    }
}

// How the pixels of `part` (points, within `area`) of an image drawn at `dpi` are coloured.
struct Colours {
    int red = 0;   // the printed dots off their label
    int ink = 0;   // the printed dots on it
    int other = 0; // paper, backing, platen
};
Colours colours_in(cairo_surface_t* image, Area area, Area part) {
    Colours found;
    for (double y = part.y; y < part.y + part.height; y += 72 / dpi)
        for (double x = part.x; x < part.x + part.width; x += 72 / dpi) {
            const std::uint32_t rgb = colour_at(image, dpi, x - area.x, y - area.y);
            const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
            if (r > 150 && g < 100 && b < 100)
                ++found.red;
            else if (r < 100 && g < 100 && b < 100)
                ++found.ink;
            else
                ++found.other;
        }
    return found;
}

// 24 double-width blocks on a 4-inch label: cells of 0.2 inch from 5/8 inch, the label's edge
// at 4-1/2 inches, the stock's at 5, the head's line ending at 8-5/8.
TEST_F(PageRaster, DotsOffTheLabelAreRedAndPastTheStockOnThePlaten) {
    const PagePainter painter(stock_of("4x15/16"));
    const auto pages = printed_pages("\x1BW1" + std::string(24, '\xDB'));
    const paper::FormsOnStock forms(pages, painter.layout().geometry);
    const double top = label_top_of_form;
    const auto cell = [&](int column) { return Area{(0.625 + 0.2 * column) * inch, top, 14.4, 9}; };
    const Area line{0, top - 3, 640, 16};

    EXPECT_DOUBLE_EQ(painter.width(forms, 0), (0.625 + 8 + 0.25) * inch);
    const Image shown = drawn(painter, pages, 0, line);
    const Colours on_label = colours_in(shown.get(), line, cell(0));
    EXPECT_GT(on_label.ink, 0);
    EXPECT_EQ(on_label.red, 0);
    for (const int column : {20, 22, 23}) {
        SCOPED_TRACE(column);
        const Colours off = colours_in(shown.get(), line, cell(column));
        EXPECT_GT(off.red, 0);
        EXPECT_EQ(off.ink, 0);
    }
    // The platen below the line, beside the stock.
    EXPECT_EQ(colour_at(shown.get(), dpi, 6 * inch - line.x, top + 12 - line.y), 0xB8B8B8u);

    // For real paper, which has its own edge: the stock's width, the dots in the ink.
    EXPECT_DOUBLE_EQ(painter.width(forms, 0, StockDrawing::Left), 5 * inch);
    const Image job = drawn(painter, pages, 0, line, StockDrawing::Left);
    const Colours on_backing = colours_in(job.get(), line, cell(20));
    EXPECT_GT(on_backing.ink, 0);
    EXPECT_EQ(on_backing.red, 0);
}

// An image across a 4-inch label's edge at 4-1/2 inches: the columns beyond it red, to the
// head's end of line on the platen.
TEST_F(PageRaster, ImageColumnsOffTheLabelAreRed) {
    const PagePainter painter(stock_of("4x15/16"));
    const auto pages = printed_pages("\x1bK\xe0\x01"s + std::string(480, '\xff'));
    const paper::FormsOnStock forms(pages, painter.layout().geometry);
    EXPECT_DOUBLE_EQ(painter.width(forms, 0), (0.625 + 8 + 0.25) * inch);
    const double top = label_top_of_form;
    const Area line{0, top - 3, 640, 16};
    const Image shown = drawn(painter, pages, 0, line);
    const Colours on_label = colours_in(shown.get(), line, {0.7 * inch, top, 3.7 * inch, 8});
    EXPECT_GT(on_label.ink, 0);
    EXPECT_EQ(on_label.red, 0);
    for (const double from : {4.55, 5.5, 8.5}) {
        SCOPED_TRACE(from);
        const Colours off = colours_in(shown.get(), line, {from * inch, top, 0.1 * inch, 8});
        EXPECT_GT(off.red, 0);
        EXPECT_EQ(off.ink, 0);
    }
}

} // namespace
} // namespace zorix::render
