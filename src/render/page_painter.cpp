/*
 * Turns one sheet of the stock, and the forms that lie on it, into cairo drawing calls. paint
 * clips to the sheet, lays down the platen, paper, labels, holes and perforations when the stock
 * is shown, and then adds the characters and image columns of each form. Places along the stock
 * arrive in inches, while drawing is in points from the sheet's top edge, so conversions by `inch`
 * and `sheet_top` run through the code. Marks gather into runs that share a font, and a run must
 * go out before its font changes. A mark that leaves its place is drawn in ink first, then partly
 * again in red.
 */
#include "render/page_painter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "paper/fit_check.h"
#include "paper/national_sets.h"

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

// The 5.0 keeps the division in floating point; 5 / 32 in whole numbers would be 0. At 72 points
// an inch the hole is 11.25 points across.
constexpr double hole_diameter = 5.0 / 32 * inch;
constexpr double hole_spacing = inch / 2;
constexpr double label_corner = inch / 16;
constexpr double perforation_width = 0.5;
constexpr double perforation_dash[] = {2.0, 1.5};

void set_colour(cairo_t* cr, Colour colour) {
    cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

// Only adds the outline to the path, so that a caller can gather many and fill them at once. cairo
// joins the four corner arcs with straight sides, and the new sub-path keeps the first arc from
// being joined to the shape before. Both sides must be at least two corner radii long, an eighth
// of an inch, or the arcs overlap.
void rounded_rectangle(cairo_t* cr, double x, double y, double width, double height) {
    const double r = label_corner;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + width - r, y + height - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + height - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Only adds a segment to the path; the dash pattern, the width and the stroke are the caller's.
void dashed_line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

// Whether a mark of `rows` rows whose top pin lies `pin` below the page's top edge shows on a
// page `height` tall.
bool shows(double pin, double height, int rows = dot_rows) {
    // The whole dot diameter at either end leaves some slack, so a dot that just touches the edge
    // counts as shown. A mark that straddles two sheets passes on both, and the clip in paint cuts
    // each part.
    const double lowest = (rows - 1) * pin_spacing + dot_diameter;
    return pin + lowest >= 0 && pin - dot_diameter <= height;
}

// Glyphs without text: an image.
void show_untexted(cairo_t* cr, std::span<const cairo_glyph_t> glyphs) {
    // cairo wants the clusters to account for all the glyphs and all the bytes of text; a single
    // cluster of no bytes does so for an image.
    const cairo_text_cluster_t no_text{0, int(glyphs.size())};
    cairo_show_text_glyphs(cr, "", 0, glyphs.data(), int(glyphs.size()), &no_text, 1,
                           cairo_text_cluster_flags_t{});
}

// Glyphs shown in the ink with their text, then again in red without it outside `area`
// (inches along the stock), so that the text layer holds them once and whole.
void show_stray(cairo_t* cr, const paper::Area& area, double sheet_top, std::string_view text,
                std::span<const cairo_glyph_t> glyphs,
                std::span<const cairo_text_cluster_t> clusters) {
    cairo_show_text_glyphs(cr, text.data(), int(text.size()), glyphs.data(), int(glyphs.size()),
                           clusters.data(), int(clusters.size()), cairo_text_cluster_flags_t{});
    cairo_save(cr);
    // The clip's extents and the area go into one path. Under the even-odd rule a point inside
    // both is counted twice and falls out, which leaves the part of the page outside the area for
    // the red.
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    // The area is measured along the whole stock, the page from its own top: an area starting at
    // 12 inches, on a sheet starting at 792 points, begins at 12 * 72 - 792 = 72 points.
    cairo_rectangle(cr, area.left * inch, area.top * inch - sheet_top,
                    (area.right - area.left) * inch, (area.bottom - area.top) * inch);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    set_colour(cr, stray_colour);
    show_untexted(cr, glyphs);
    // Brings back the ink colour as well as the clip; the runs that follow rely on it and set no
    // colour themselves.
    cairo_restore(cr);
}

// Where a glyph drawn at `x` (in points) goes on an image surface, which puts a glyph's origin
// on a whole pixel: there, and how many quarters of a pixel its dots lie to the right.
std::pair<double, int> on_whole_pixel(cairo_t* cr, double x, double y) {
    double device_x = x, device_y = y;
    cairo_user_to_device(cr, &device_x, &device_y);
    // Rounds to the nearest phase before splitting, so the phase stays below column_phases. With
    // four phases, 10.6 gives 42 quarters, pixel 10 and phase 2; 10.9 gives 44 quarters, pixel 11
    // and phase 0.
    const double quarters = std::round(device_x * column_phases);
    const double whole = std::floor(quarters / column_phases);
    device_x = whole;
    cairo_device_to_user(cr, &device_x, &device_y);
    return {device_x, int(quarters - whole * column_phases)};
}

} // namespace

PagePainter::PagePainter(const paper::Stock& stock) : layout_(stock) {}

double PagePainter::width(const paper::FormsOnStock& forms, std::size_t sheet,
                          StockDrawing stock) const {
    if (stock == StockDrawing::Left) return layout_.width;
    const paper::StockGeometry& geometry = layout_.geometry;
    // In inches, like the places that the forms and reach_of give, unlike height(), which is in
    // points.
    const double top = double(sheet) * geometry.sheet_length;
    const auto [first, end] = forms.forms_on(sheet);
    const auto past_the_edge = [&](std::size_t form, const auto& mark) {
        const double pin = forms.line(form, mark.y);
        const paper::Area reach = paper::reach_of(geometry, mark, pin);
        // Only marks that touch this sheet count, and only the right edge can widen it. With
        // 11-inch sheets, a mark from 10.95 to 11.05 inches counts for both sheet 0 and sheet 1.
        return reach.bottom > top && pin < top + geometry.sheet_length &&
               reach.right > geometry.width;
    };
    for (std::size_t form = first; form < end; ++form) {
        // The first mark past the edge settles it: the width is either the stock's or the head's
        // full reach, never something between.
        for (const paper::PrintedCharacter& character : forms.forms()[form].characters)
            if (past_the_edge(form, character)) return layout_.head_reach;
        for (const paper::ImageColumn& column : forms.forms()[form].columns)
            if (past_the_edge(form, column)) return layout_.head_reach;
    }
    return layout_.width;
}

void PagePainter::paint(cairo_t* cr, const paper::FormsOnStock& forms, std::size_t sheet,
                        StockDrawing stock) const {
    const double height = this->height();
    const double page_width = width(forms, sheet, stock);
    const double sheet_top = double(sheet) * height;
    cairo_save(cr);
    // The clip cuts marks that run on to the next sheet, and, with the stock left out, whatever
    // passes the stock's edge.
    cairo_rectangle(cr, 0, 0, page_width, height);
    cairo_clip(cr);
    if (stock == StockDrawing::Shown) {
        if (page_width > layout_.width) paint_platen(cr, page_width, height);
        paint_stock(cr, height, sheet_top);
    }

    cairo_font_options_t* options = cairo_font_options_create();
    // Hinting could fit shapes and metrics to the pixel grid, while the dots have to keep their
    // measured places and form.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    set_colour(cr, ink_colour);
    const auto [first, end] = forms.forms_on(sheet);
    for (std::size_t form = first; form < end; ++form) {
        // Negative for a form that began on an earlier sheet: one starting at 5.5 inches lies at
        // 396 points on an 11-inch sheet 0 and at 396 - 792 = -396 on sheet 1.
        const double top = forms.line(form, 0) * inch - sheet_top;
        const bool mark_strays = stock == StockDrawing::Shown;
        paint_characters(cr, forms.forms()[form], top, height, sheet_top, mark_strays);
        paint_columns(cr, forms.forms()[form], top, height, sheet_top, mark_strays);
    }
    cairo_restore(cr);
}

void PagePainter::paint_platen(cairo_t* cr, double width, double height) const {
    set_colour(cr, platen_colour);
    cairo_rectangle(cr, layout_.width, 0, width - layout_.width, height);
    cairo_fill(cr);
}

// The order matters, since later shapes cover earlier ones: the base, the labels, the holes, and
// the perforations on top.
void PagePainter::paint_stock(cairo_t* cr, double height, double stock_offset) const {
    const bool labels = layout_.geometry.labels.has_value();
    set_colour(cr, labels ? backing_colour : paper_colour);
    cairo_rectangle(cr, 0, 0, layout_.width, height);
    cairo_fill(cr);
    if (labels) paint_labels(cr, height, stock_offset);
    paint_holes(cr, height, stock_offset);

    // The strips tear off along a perforation, and so do the pages.
    set_colour(cr, perforation_colour);
    cairo_set_line_width(cr, perforation_width);
    // The 2 is the number of entries in perforation_dash and has to change with it.
    cairo_set_dash(cr, perforation_dash, 2, 0);
    const double w = layout_.width, strip = layout_.strip_width;
    dashed_line(cr, strip, 0, strip, height);
    dashed_line(cr, w - strip, 0, w - strip, height);
    // The lines at the top and foot are centred on the sheet's edge, so the clip leaves half their
    // width on this sheet.
    dashed_line(cr, 0, 0, w, 0);
    dashed_line(cr, 0, height, w, height);
    cairo_stroke(cr);
    // The dash is part of cairo's state and would otherwise last until paint restores it.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void PagePainter::paint_labels(cairo_t* cr, double height, double stock_offset) const {
    const paper::LabelPlaces& labels = *layout_.geometry.labels;
    const double first_top = labels.first_top * inch, pitch = labels.pitch * inch;
    // Rounding down starts with the label that may begin above this sheet and reach into it. With
    // a pitch of 108 points, the first label at 0 and a sheet at 792, that is label 7, whose top
    // is 756 - 792 = -36. The max keeps out labels before the first, and a pitch above zero is
    // what carries the loop to the sheet's foot.
    const double first = std::floor((stock_offset - first_top) / pitch);
    for (double k = std::max(first, 0.0);; ++k) {
        const double top = first_top + k * pitch - stock_offset;
        if (top >= height) break;
        rounded_rectangle(cr, labels.left * inch, top, labels.width * inch, labels.height * inch);
    }
    set_colour(cr, label_colour);
    // Keeps the path, so that the same outlines can be stroked as the labels' edges.
    cairo_fill_preserve(cr);
    set_colour(cr, label_edge_colour);
    cairo_set_line_width(cr, perforation_width);
    cairo_stroke(cr);
}

void PagePainter::paint_holes(cairo_t* cr, double height, double stock_offset) const {
    // Hole centres lie a quarter of an inch down the stock and then every half inch, counted from
    // its start and not from the sheet's. For a sheet at 792 points, (792 - 18) / 36 = 21.5 rounds
    // up to hole 22, whose centre is 18 points below the sheet's top.
    const double first = std::ceil((stock_offset - hole_spacing / 2) / hole_spacing);
    for (double k = std::max(first, 0.0);; ++k) {
        const double y = hole_spacing / 2 + k * hole_spacing - stock_offset;
        if (y - hole_diameter / 2 >= height) break;
        for (const double x : {layout_.strip_width / 2, layout_.width - layout_.strip_width / 2}) {
            // Without a new sub-path cairo would join this circle to the previous one with a line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, hole_diameter / 2, 0, 2 * M_PI);
        }
    }
    set_colour(cr, hole_colour);
    cairo_fill(cr);
}

void PagePainter::paint_characters(cairo_t* cr, const paper::Page& page, double top, double height,
                                   double sheet_top, bool mark_strays) const {
    // These three grow and empty together: a character adds its UTF-8 bytes, one glyph, and one
    // cluster tying them. cairo refuses the text when the clusters' sums do not match the bytes
    // and glyphs.
    std::string text;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    int width = 0;
    bool tall = false;
    // Each run of glyphs of one width and height goes out in its font; a stray character as a
    // run of its own, over the area its line may print on.
    const auto show_run = [&](const std::optional<paper::Area>& stray = std::nullopt) {
        if (glyphs.empty()) return;
        glyphs_.select(cr, width, tall);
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
    StrayCheck stray_from(*this, sheet_top, mark_strays);
    for (const paper::PrintedCharacter& character : page.characters) {
        const double pin = top + character.y * points_per_unit_y;
        if (!shows(pin, height, character.double_height ? 2 * dot_rows : dot_rows)) continue;
        const std::optional<paper::Area> stray = stray_from(character, pin);
        // A stray character closes the run before it and goes out at once below, so A, B, a stray
        // C and D make the runs AB, C and D.
        if (character.pitch != width || character.double_height != tall || stray) {
            // Must come before width and tall change, because show_run reads them for the glyphs
            // already gathered.
            show_run();
            width = character.pitch;
            tall = character.double_height;
        }
        const std::string_view unicode = paper::glyph_text(character.code);
        text += unicode;
        glyphs.push_back({glyphs_.glyph_of(page, character),
                          layout_.column_zero + character.x * points_per_unit_x,
                          pin + baseline_below_top_pin});
        clusters.push_back({int(unicode.size()), 1});
        if (stray) show_run(stray);
    }
    show_run();
}

// Keeps a reference to the painter's geometry, so it must not outlive the painter.
PagePainter::StrayCheck::StrayCheck(const PagePainter& painter, double sheet_top, bool mark_strays)
    : geometry_(painter.layout_.geometry), sheet_top_(sheet_top), mark_strays_(mark_strays) {}

template <class Mark>
std::optional<paper::Area> PagePainter::StrayCheck::operator()(const Mark& mark, double pin) {
    if (!mark_strays_) return std::nullopt;
    const double stock_pin = (sheet_top_ + pin) / inch;
    // Marks of one line share a place, so it is looked up again only when y changes. As y counts
    // from the top of its form, a check serves a single form; the callers make a new one for each.
    if (mark.y != line_y_) {
        line_y_ = mark.y;
        place_ = paper::place_of_line(geometry_, stock_pin).area;
    }
    // A mark is stray as soon as part of its reach leaves the place; show_stray then reddens just
    // that part.
    if (paper::within(paper::reach_of(geometry_, mark, stock_pin), place_)) return std::nullopt;
    return place_;
}

void PagePainter::paint_columns(cairo_t* cr, const paper::Page& page, double top, double height,
                                double sheet_top, bool mark_strays) const {
    // On an image the dots' offset within a pixel has to be in the glyph itself; a vector surface
    // takes the exact x with phase 0.
    const bool vector = DotGlyphs::draws_vectors(cr);
    std::vector<cairo_glyph_t> glyphs;
    int width = 0;
    std::optional<paper::Area> run_stray;
    int run_y = -1;
    // A run of columns of one density goes out in its font; the stray columns of a line as a
    // run of their own.
    const auto show_run = [&] {
        if (glyphs.empty()) return;
        glyphs_.select_columns(cr, width);
        const cairo_text_cluster_t no_text{0, int(glyphs.size())};
        if (run_stray)
            show_stray(cr, *run_stray, sheet_top, "", glyphs, std::span(&no_text, 1));
        else
            show_untexted(cr, glyphs);
        glyphs.clear();
    };
    StrayCheck stray_from(*this, sheet_top, mark_strays);
    for (const paper::ImageColumn& column : page.columns) {
        const double pin = top + column.y * points_per_unit_y;
        if (!shows(pin, height)) continue;
        const std::optional<paper::Area> stray = stray_from(column, pin);
        // Stray columns of two lines may have different places, so a new line ends a stray run.
        // Other columns need no area and may share a run across lines.
        if (column.width != width || stray.has_value() != run_stray.has_value() ||
            (stray && column.y != run_y)) {
            show_run();
            width = column.width;
            run_stray = stray;
            run_y = column.y;
        }
        double x = layout_.column_zero + column.x * points_per_unit_x;
        int phase = 0;
        if (!vector) std::tie(x, phase) = on_whole_pixel(cr, x, pin);
        glyphs.push_back({DotGlyphs::column_glyph(column.pins, phase), x, pin});
    }
    // The loop sends a run out only when the next one starts, so the last is still waiting here.
    show_run();
}

} // namespace zorix::render
