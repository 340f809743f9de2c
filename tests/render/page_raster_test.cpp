// The drawn page, sampled: ink at the centre of every dot the head strikes, paper at the
// places of the grid it leaves out, the stock around them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

// The part of page `index` inside `area`, drawn as the PNG pages are.
Image drawn(const PagePainter& painter, const std::vector<paper::Page>& pages, std::size_t index,
            Area area, StockDrawing stock = StockDrawing::Shown) {
    const double scale = dpi / inch;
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
    // The first cell of the first line, at (left, top) on a stock.
    void draw_cell(std::string_view bytes, std::string_view stock, double left, double top,
                   std::size_t page = 0) {
        painter = std::make_unique<PagePainter>(test_font(), stock_of(stock));
        pages = printed_pages(bytes);
        area = {left - 2, top - 2, 20, 14};
        image = drawn(*painter, pages, page, area);
        origin_x = left;
        origin_y = top;
    }
    double ink(double dx, double dy) const {
        return darkness(image.get(), dpi, origin_x + dx - area.x, origin_y + dy - area.y);
    }
    // The place of dot column `c` (from 0) and pin `r` in the cell.
    double ink_at_dot(double c, double r, double column_width = column) const {
        return ink((c + 0.5) * column_width, r * pin);
    }

    std::unique_ptr<PagePainter> painter;
    std::vector<paper::Page> pages;
    Area area{};
    Image image;
    double origin_x = 0, origin_y = 0;
};

constexpr double inked = 0.6;
constexpr double blank = 0.1;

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
        const PagePainter painter(test_font(), stock_of(labels ? "3.5x15/16" : "plain"));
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
    const PagePainter painter(test_font(), stock_of("4x15/16"));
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

} // namespace
} // namespace zorix::render
