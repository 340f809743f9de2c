#include "render/page_painter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "charset/cp437.h"

namespace zorix::render {

namespace {

constexpr double inch = points_per_inch;

struct Colour {
    double red, green, blue;
};
constexpr Colour paper_colour{1, 1, 1};
constexpr Colour backing_colour{0.91, 0.87, 0.76};
constexpr Colour label_colour{1, 1, 1};
constexpr Colour label_edge_colour{0.62, 0.58, 0.50};
constexpr Colour perforation_colour{0.60, 0.60, 0.60};
// Through a hole shows whatever lies under the stock.
constexpr Colour hole_colour{0.45, 0.45, 0.45};
// A black fabric ribbon.
constexpr Colour ink_colour{0.10, 0.10, 0.10};

constexpr double hole_diameter = 5.0 / 32 * inch;
constexpr double hole_spacing = inch / 2;
constexpr double label_corner = inch / 16;
constexpr double perforation_width = 0.5;
constexpr double perforation_dash[] = {2.0, 1.5};

void set_colour(cairo_t* cr, Colour colour) {
    cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

void rounded_rectangle(cairo_t* cr, double x, double y, double width, double height) {
    const double r = label_corner;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + width - r, y + height - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + height - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void dashed_line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

// Whether a character whose top pin lies `pin` below the page's top edge shows on a page
// `height` tall.
bool shows(double pin, double height) {
    const double lowest = (dot_rows - 1) * pin_spacing + dot_diameter;
    return pin + lowest >= 0 && pin - dot_diameter <= height;
}

// Where along the stock each page starts: the lengths of the pages before it.
double stock_offset_of(std::span<const paper::Page> pages, std::size_t index) {
    double offset = 0;
    for (std::size_t i = 0; i < index; ++i)
        offset += PagePainter::height(pages, i);
    return offset;
}

} // namespace

PagePainter::PagePainter(const DotFont& font, const paper::Stock& stock)
    : layout_(stock), glyphs_(font) {}

double PagePainter::height(std::span<const paper::Page> pages, std::size_t index) {
    return pages[std::min(index, pages.size() - 1)].length * points_per_unit_y;
}

void PagePainter::paint(cairo_t* cr, std::span<const paper::Page> pages, std::size_t index,
                        StockDrawing stock) const {
    const double height = PagePainter::height(pages, index);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width(), height);
    cairo_clip(cr);
    if (stock == StockDrawing::Shown) paint_stock(cr, height, stock_offset_of(pages, index));

    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    set_colour(cr, ink_colour);
    if (index > 0) paint_characters(cr, pages[index - 1], top_of(pages, index, true), height);
    if (index < pages.size())
        paint_characters(cr, pages[index], top_of(pages, index, false), height);
    cairo_restore(cr);
}

double PagePainter::top_of(std::span<const paper::Page> pages, std::size_t index,
                           bool before) const {
    return layout_.top_of_form - (before ? PagePainter::height(pages, index - 1) : 0);
}

bool PagePainter::shows_marks(std::span<const paper::Page> pages, std::size_t index) const {
    if (index < pages.size() && !pages[index].characters.empty()) return true;
    if (index == 0) return false;
    const double top = top_of(pages, index, true);
    const double height = PagePainter::height(pages, index);
    for (const paper::PrintedCharacter& character : pages[index - 1].characters)
        if (shows(top + character.y * points_per_unit_y, height)) return true;
    return false;
}

void PagePainter::paint_stock(cairo_t* cr, double height, double stock_offset) const {
    set_colour(cr, layout_.labels ? backing_colour : paper_colour);
    cairo_paint(cr);
    if (layout_.labels) paint_labels(cr, height, stock_offset);
    paint_holes(cr, height, stock_offset);

    // The strips tear off along a perforation, and so do the pages.
    set_colour(cr, perforation_colour);
    cairo_set_line_width(cr, perforation_width);
    cairo_set_dash(cr, perforation_dash, 2, 0);
    const double w = width(), strip = layout_.strip_width;
    dashed_line(cr, strip, 0, strip, height);
    dashed_line(cr, w - strip, 0, w - strip, height);
    dashed_line(cr, 0, 0, w, 0);
    dashed_line(cr, 0, height, w, height);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void PagePainter::paint_labels(cairo_t* cr, double height, double stock_offset) const {
    const LabelLayout& label = *layout_.labels;
    const double first = std::floor((stock_offset - label.first_top) / label.pitch);
    for (double k = std::max(first, 0.0);; ++k) {
        const double top = label.first_top + k * label.pitch - stock_offset;
        if (top >= height) break;
        rounded_rectangle(cr, label.left, top, label.width, label.height);
    }
    set_colour(cr, label_colour);
    cairo_fill_preserve(cr);
    set_colour(cr, label_edge_colour);
    cairo_set_line_width(cr, perforation_width);
    cairo_stroke(cr);
}

void PagePainter::paint_holes(cairo_t* cr, double height, double stock_offset) const {
    const double first = std::ceil((stock_offset - hole_spacing / 2) / hole_spacing);
    for (double k = std::max(first, 0.0);; ++k) {
        const double y = hole_spacing / 2 + k * hole_spacing - stock_offset;
        if (y - hole_diameter / 2 >= height) break;
        for (const double x : {layout_.strip_width / 2, width() - layout_.strip_width / 2}) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, hole_diameter / 2, 0, 2 * M_PI);
        }
    }
    set_colour(cr, hole_colour);
    cairo_fill(cr);
}

void PagePainter::paint_characters(cairo_t* cr, const paper::Page& page, double top,
                                   double height) const {
    std::string text;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    int width = 0;
    // Each run of glyphs of one width goes out in that width's font.
    const auto show_run = [&] {
        if (glyphs.empty()) return;
        glyphs_.select(cr, width);
        cairo_show_text_glyphs(cr, text.data(), int(text.size()), glyphs.data(), int(glyphs.size()),
                               clusters.data(), int(clusters.size()), cairo_text_cluster_flags_t{});
        text.clear();
        glyphs.clear();
        clusters.clear();
    };
    for (const paper::PrintedCharacter& character : page.characters) {
        const double pin = top + character.y * points_per_unit_y;
        if (!shows(pin, height)) continue;
        if (character.pitch != width) {
            show_run();
            width = character.pitch;
        }
        const std::string_view unicode = cp437_glyph(character.code);
        text += unicode;
        glyphs.push_back({DotGlyphs::glyph_of(character),
                          layout_.column_zero + character.x * points_per_unit_x,
                          pin + baseline_below_top_pin});
        clusters.push_back({int(unicode.size()), 1});
    }
    show_run();
}

} // namespace zorix::render
