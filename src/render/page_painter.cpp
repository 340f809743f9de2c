#include "render/page_painter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "charset/cp437.h"
#include "paper/fit_check.h"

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
// Dots off their label, or off plain stock's sheet, and the platen beside the stock.
constexpr Colour stray_colour{0.85, 0.05, 0.05};
constexpr Colour platen_colour{0.72, 0.72, 0.72};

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

// Glyphs shown in the ink with their text, then again in red without it outside `area`
// (inches along the stock), so that the text layer holds them once and whole.
void show_stray(cairo_t* cr, const paper::Area& area, double sheet_top, std::string_view text,
                std::span<const cairo_glyph_t> glyphs,
                std::span<const cairo_text_cluster_t> clusters) {
    cairo_show_text_glyphs(cr, text.data(), int(text.size()), glyphs.data(), int(glyphs.size()),
                           clusters.data(), int(clusters.size()), cairo_text_cluster_flags_t{});
    cairo_save(cr);
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_rectangle(cr, area.left * inch, area.top * inch - sheet_top,
                    (area.right - area.left) * inch, (area.bottom - area.top) * inch);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    set_colour(cr, stray_colour);
    const cairo_text_cluster_t no_text{0, int(glyphs.size())};
    cairo_show_text_glyphs(cr, "", 0, glyphs.data(), int(glyphs.size()), &no_text, 1,
                           cairo_text_cluster_flags_t{});
    cairo_restore(cr);
}

} // namespace

PagePainter::PagePainter(const DotFont& font, const paper::Stock& stock)
    : layout_(stock), glyphs_(font) {}

double PagePainter::width(const paper::FormsOnStock& forms, std::size_t sheet,
                          StockDrawing stock) const {
    if (stock == StockDrawing::Left) return layout_.width;
    const paper::StockGeometry& geometry = layout_.geometry;
    const double top = double(sheet) * geometry.sheet_length;
    const auto [first, end] = forms.forms_on(sheet);
    for (std::size_t form = first; form < end; ++form)
        for (const paper::PrintedCharacter& character : forms.forms()[form].characters) {
            const double pin = forms.line(form, character.y);
            if (pin + paper::line_reach <= top || pin >= top + geometry.sheet_length) continue;
            if (paper::reach_of(geometry, character, pin).right > geometry.width)
                return layout_.head_reach;
        }
    return layout_.width;
}

void PagePainter::paint(cairo_t* cr, const paper::FormsOnStock& forms, std::size_t sheet,
                        StockDrawing stock) const {
    const double height = this->height();
    const double page_width = width(forms, sheet, stock);
    const double sheet_top = double(sheet) * height;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, page_width, height);
    cairo_clip(cr);
    if (stock == StockDrawing::Shown) {
        if (page_width > layout_.width) paint_platen(cr, page_width, height);
        paint_stock(cr, height, sheet_top);
    }

    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    set_colour(cr, ink_colour);
    const auto [first, end] = forms.forms_on(sheet);
    for (std::size_t form = first; form < end; ++form)
        paint_characters(cr, forms.forms()[form], forms.line(form, 0) * inch - sheet_top, height,
                         sheet_top, stock == StockDrawing::Shown);
    cairo_restore(cr);
}

void PagePainter::paint_platen(cairo_t* cr, double width, double height) const {
    set_colour(cr, platen_colour);
    cairo_rectangle(cr, layout_.width, 0, width - layout_.width, height);
    cairo_fill(cr);
}

void PagePainter::paint_stock(cairo_t* cr, double height, double stock_offset) const {
    set_colour(cr, layout_.labels ? backing_colour : paper_colour);
    cairo_rectangle(cr, 0, 0, layout_.width, height);
    cairo_fill(cr);
    if (layout_.labels) paint_labels(cr, height, stock_offset);
    paint_holes(cr, height, stock_offset);

    // The strips tear off along a perforation, and so do the pages.
    set_colour(cr, perforation_colour);
    cairo_set_line_width(cr, perforation_width);
    cairo_set_dash(cr, perforation_dash, 2, 0);
    const double w = layout_.width, strip = layout_.strip_width;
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
        for (const double x : {layout_.strip_width / 2, layout_.width - layout_.strip_width / 2}) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, hole_diameter / 2, 0, 2 * M_PI);
        }
    }
    set_colour(cr, hole_colour);
    cairo_fill(cr);
}

void PagePainter::paint_characters(cairo_t* cr, const paper::Page& page, double top, double height,
                                   double sheet_top, bool mark_strays) const {
    std::string text;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    int width = 0;
    // Each run of glyphs of one width goes out in that width's font; a stray character as a
    // run of its own, over the area its line may print on.
    const auto show_run = [&](const std::optional<paper::Area>& stray = std::nullopt) {
        if (glyphs.empty()) return;
        glyphs_.select(cr, width);
        if (stray)
            show_stray(cr, *stray, sheet_top, text, glyphs, clusters);
        else
            cairo_show_text_glyphs(cr, text.data(), int(text.size()), glyphs.data(),
                                   int(glyphs.size()), clusters.data(), int(clusters.size()),
                                   cairo_text_cluster_flags_t{});
        text.clear();
        glyphs.clear();
        clusters.clear();
    };
    const paper::StockGeometry& geometry = layout_.geometry;
    int line_y = -1;
    paper::Area place;
    // The area of the character's line when the head's reach for the character leaves it.
    const auto stray_from = [&](const paper::PrintedCharacter& character,
                                double pin) -> std::optional<paper::Area> {
        if (!mark_strays) return std::nullopt;
        const double stock_pin = (sheet_top + pin) / inch;
        if (character.y != line_y) {
            line_y = character.y;
            place = paper::place_of_line(geometry, stock_pin).area;
        }
        if (paper::within(paper::reach_of(geometry, character, stock_pin), place))
            return std::nullopt;
        return place;
    };
    for (const paper::PrintedCharacter& character : page.characters) {
        const double pin = top + character.y * points_per_unit_y;
        if (!shows(pin, height)) continue;
        const std::optional<paper::Area> stray = stray_from(character, pin);
        if (character.pitch != width || stray) {
            show_run();
            width = character.pitch;
        }
        const std::string_view unicode = cp437_glyph(character.code);
        text += unicode;
        glyphs.push_back({DotGlyphs::glyph_of(character),
                          layout_.column_zero + character.x * points_per_unit_x,
                          pin + baseline_below_top_pin});
        clusters.push_back({int(unicode.size()), 1});
        if (stray) show_run(stray);
    }
    show_run();
}

} // namespace zorix::render
