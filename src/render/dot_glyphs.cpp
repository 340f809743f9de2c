#include "render/dot_glyphs.h"

#include <vector>

namespace zorix::render {

namespace {

struct FaceInfo {
    const DotFont* font;
    int width;       // of a glyph, in 1/720 inch
    double dot_size; // across, in points
};
const cairo_user_data_key_t face_key{};

// A glyph's index holds the code in bits 0-7 and the modes above it.
constexpr unsigned long italic_bit = 1u << 8;
constexpr unsigned long bold_bit = 1u << 9;
constexpr unsigned long double_strike_bit = 1u << 10;
constexpr unsigned long underline_bit = 1u << 11;
// The widest cell of single width: 10 cpi. A wider one is double width.
constexpr int widest_single_cell = 72;

// The underline is a run of dots on the bottom pin.
constexpr int underline_row = dot_rows - 1;
constexpr std::uint16_t underline_dots = 0xFFF;

const FaceInfo& info_of(cairo_scaled_font_t* scaled) {
    return *static_cast<const FaceInfo*>(
        cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(scaled), &face_key));
}

// The width of the font of glyphs `width` wide, in points: twice the glyph's.
double font_width(int width) {
    return 2 * width * points_per_unit_x;
}

cairo_status_t font_extents(cairo_scaled_font_t*, cairo_t*, cairo_font_extents_t* extents) {
    extents->ascent = assumed_ascent;
    extents->descent = assumed_descent;
    extents->height = extents->ascent + extents->descent;
    extents->max_x_advance = 0.5;
    extents->max_y_advance = 0;
    return CAIRO_STATUS_SUCCESS;
}

// A filled round dot: four quarter circles as Bezier curves.
void add_dot(cairo_t* cr, double x, double y, double diameter) {
    const double r = diameter / 2;
    const double k = 0.5522847498 * r; // the control points' distance for a quarter
    cairo_move_to(cr, x + r, y);
    cairo_curve_to(cr, x + r, y + k, x + k, y + r, x, y + r);
    cairo_curve_to(cr, x - k, y + r, x - r, y + k, x - r, y);
    cairo_curve_to(cr, x - r, y - k, x - k, y - r, x, y - r);
    cairo_curve_to(cr, x + k, y - r, x + r, y - k, x + r, y);
    cairo_close_path(cr);
}

cairo_status_t draw_glyph(cairo_scaled_font_t* scaled, unsigned long glyph, cairo_t* cr,
                          cairo_text_extents_t* extents) {
    const FaceInfo& info = info_of(scaled);
    const double column = info.width * points_per_unit_x / dot_columns;
    DotMatrix dots = info.font->dots(static_cast<std::uint8_t>(glyph & 0xFF), glyph & italic_bit);
    if (glyph & underline_bit) dots.rows[underline_row] |= underline_dots;

    // A double-width cell strikes each column twice. Bold's second pass strikes half a
    // strike's step to the right, double strike's 1/216 inch lower.
    const bool wide = info.width > widest_single_cell;
    const double step = wide ? column / 2 : column;
    std::vector<double> pass_x{0};
    if (glyph & bold_bit) pass_x.push_back(step / 2);
    std::vector<double> pass_y{0};
    if (glyph & double_strike_bit) pass_y.push_back(points_per_unit_y);

    // From here on in points, from the cell's left edge on the baseline.
    cairo_scale(cr, 1 / font_width(info.width), 1 / font_height);
    cairo_translate(cr, 0, -baseline_below_top_pin);
    const int steps = wide ? 2 * dot_columns : dot_columns;
    for (int row = 0; row < dot_rows; ++row) {
        const double y = row * pin_spacing;
        const std::uint32_t struck = struck_row(dots.rows[row], wide);
        for (int strike = 0; strike < steps; ++strike) {
            if (!((struck >> strike) & 1)) continue;
            const double x = (strike + 0.5) * step;
            for (const double dx : pass_x)
                for (const double dy : pass_y)
                    add_dot(cr, x + dx, y + dy, info.dot_size);
        }
    }
    cairo_fill(cr);
    extents->x_advance = 0.5;
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

DotGlyphs::~DotGlyphs() {
    for (const auto& [key, face] : faces_)
        cairo_font_face_destroy(face);
}

void DotGlyphs::select(cairo_t* cr, int width) const {
    // A PDF's fonts are of their own, with smaller dots.
    const bool vector = cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_PDF;
    cairo_set_font_face(cr, face(width, vector));
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, font_width(width), font_height);
    cairo_set_font_matrix(cr, &size);
}

cairo_font_face_t* DotGlyphs::face(int width, bool vector) const {
    auto [place, added] = faces_.try_emplace({width, vector}, nullptr);
    if (!added) return place->second;
    cairo_font_face_t* face = cairo_user_font_face_create();
    cairo_user_font_face_set_init_func(face, font_extents);
    cairo_user_font_face_set_render_glyph_func(face, draw_glyph);
    cairo_font_face_set_user_data(
        face, &face_key, new FaceInfo{&font_, width, vector ? pdf_dot_diameter : dot_diameter},
        [](void* info) { delete static_cast<FaceInfo*>(info); });
    place->second = face;
    return face;
}

unsigned long DotGlyphs::glyph_of(const paper::PrintedCharacter& character) {
    return character.code | (character.italic ? italic_bit : 0) | (character.bold ? bold_bit : 0) |
           (character.double_strike ? double_strike_bit : 0) |
           (character.underline ? underline_bit : 0);
}

} // namespace zorix::render
