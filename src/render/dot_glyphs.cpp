#include "render/dot_glyphs.h"

#include <vector>

namespace zorix::render {

namespace {

struct FaceInfo {
    const std::vector<DotMatrix>* user_dots; // by their numbers
    int width;       // of a character glyph, or from column to column, in 1/720 inch
    bool tall;       // double height
    double dot_size; // across, in points
};

const cairo_user_data_key_t face_key{};

// A character glyph's index holds its code (or its user-defined character's number) in bits
// 0-19 and the modes above them; a column glyph's holds its pins in bits 0-8 and its phase
// above.
constexpr unsigned long code_bits = (1u << 20) - 1;
constexpr unsigned long user_bit = 1u << 20;
constexpr unsigned long italic_bit = 1u << 21;
constexpr unsigned long bold_bit = 1u << 22;
constexpr unsigned long double_strike_bit = 1u << 23;
constexpr unsigned long underline_bit = 1u << 24;
constexpr int phase_shift = 9;
constexpr unsigned long pin_bits = (1u << phase_shift) - 1;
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

// In points from the top pin: an image surface bounds what a run of glyphs may cover by
// their origins and these extents.
cairo_status_t column_extents(cairo_scaled_font_t*, cairo_t*, cairo_font_extents_t* extents) {
    extents->ascent = dot_diameter;
    extents->descent = dots_bottom;
    extents->height = extents->ascent + extents->descent;
    extents->max_x_advance = extents->height;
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

cairo_status_t draw_character(cairo_scaled_font_t* scaled, unsigned long glyph, cairo_t* cr,
                              cairo_text_extents_t* extents) {
    const FaceInfo& info = info_of(scaled);
    const double column = info.width * points_per_unit_x / dot_columns;
    DotMatrix dots = glyph & user_bit
                         ? (*info.user_dots)[glyph & code_bits]
                         : glyph_dots(paper::GlyphCode(glyph & code_bits), glyph & italic_bit);
    if (glyph & underline_bit) dots.rows[underline_row] |= underline_dots;

    // A double-width cell strikes each column twice. Bold's second pass strikes half a
    // strike's step to the right, double strike's 1/216 inch lower. Double height strikes
    // each row on two pins.
    const bool wide = info.width > widest_single_cell;
    const double step = wide ? column / 2 : column;
    std::vector<double> pass_x{0};
    if (glyph & bold_bit) pass_x.push_back(step / 2);
    std::vector<double> pass_y{0};
    if (glyph & double_strike_bit) pass_y.push_back(points_per_unit_y);
    const int rows_a_row = info.tall ? 2 : 1;

    // From here on in points, from the cell's left edge on the baseline.
    cairo_scale(cr, 1 / font_width(info.width), 1 / font_height);
    cairo_translate(cr, 0, -baseline_below_top_pin);
    const int steps = wide ? 2 * dot_columns : dot_columns;
    for (int row = 0; row < dot_rows; ++row) {
        const std::uint32_t struck = struck_row(dots.rows[row], wide);
        for (int strike = 0; strike < steps; ++strike) {
            if (!((struck >> strike) & 1)) continue;
            const double x = (strike + 0.5) * step;
            for (int pin = rows_a_row * row; pin < rows_a_row * (row + 1); ++pin)
                for (const double dx : pass_x)
                    for (const double dy : pass_y)
                        add_dot(cr, x + dx, pin * pin_spacing + dy, info.dot_size);
        }
    }
    cairo_fill(cr);
    extents->x_advance = 0.5;
    return CAIRO_STATUS_SUCCESS;
}

// A column's dots in points, from where the head fired on the top pin: each in the middle of
// the column's step.
cairo_status_t draw_column(cairo_scaled_font_t* scaled, unsigned long glyph, cairo_t* cr,
                           cairo_text_extents_t* extents) {
    const FaceInfo& info = info_of(scaled);
    const double step = info.width * points_per_unit_x;
    double x = step / 2;
    if (const unsigned long phase = glyph >> phase_shift) {
        cairo_matrix_t to_pixels;
        cairo_scaled_font_get_scale_matrix(scaled, &to_pixels);
        x += double(phase) / (column_phases * to_pixels.xx);
    }
    for (int pin = 0; pin < dot_rows; ++pin)
        if ((glyph >> pin) & 1) add_dot(cr, x, pin * pin_spacing, info.dot_size);
    cairo_fill(cr);
    extents->x_advance = step;
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

DotGlyphs::~DotGlyphs() {
    for (const auto& [key, face] : faces_)
        cairo_font_face_destroy(face);
}

bool DotGlyphs::draws_vectors(cairo_t* cr) {
    return cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_PDF;
}

void DotGlyphs::select(cairo_t* cr, int width, bool tall) const {
    cairo_set_font_face(cr, face({Marks::Characters, width, tall, draws_vectors(cr)}));
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, font_width(width), font_height);
    cairo_set_font_matrix(cr, &size);
}

void DotGlyphs::select_columns(cairo_t* cr, int width) const {
    cairo_set_font_face(cr, face({Marks::Columns, width, false, draws_vectors(cr)}));
    cairo_matrix_t points;
    cairo_matrix_init_identity(&points);
    cairo_set_font_matrix(cr, &points);
}

cairo_font_face_t* DotGlyphs::face(const FaceKey& key) const {
    auto [place, added] = faces_.try_emplace(key, nullptr);
    if (!added) return place->second;
    cairo_font_face_t* face = cairo_user_font_face_create();
    const bool characters = key.marks == Marks::Characters;
    cairo_user_font_face_set_init_func(face, characters ? font_extents : column_extents);
    cairo_user_font_face_set_render_glyph_func(face, characters ? draw_character : draw_column);
    cairo_font_face_set_user_data(face, &face_key,
                                  new FaceInfo{&user_dots_, key.width, key.tall,
                                               key.vector ? pdf_dot_diameter : dot_diameter},
                                  [](void* info) { delete static_cast<FaceInfo*>(info); });
    place->second = face;
    return face;
}

unsigned long DotGlyphs::glyph_of(const paper::Page& page,
                                  const paper::PrintedCharacter& character) const {
    unsigned long glyph = character.code | (character.italic ? italic_bit : 0);
    if (character.user_glyph != paper::no_user_glyph) {
        const paper::UserGlyph& user = page.user_glyphs[std::size_t(character.user_glyph)];
        const auto [place, added] = user_numbers_.try_emplace(user, user_dots_.size());
        if (added) user_dots_.push_back(dots_of(user));
        glyph = user_bit | place->second;
    }
    return glyph | (character.bold ? bold_bit : 0) |
           (character.double_strike ? double_strike_bit : 0) |
           (character.underline ? underline_bit : 0);
}

unsigned long DotGlyphs::column_glyph(paper::PinColumn pins, int phase) {
    return (pins & pin_bits) | (unsigned long)(phase) << phase_shift;
}

} // namespace zorix::render
