#include "render/dot_font.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

#include "charset/cp437.h"

namespace zorix::render {

namespace {

// The pins print a capital letter 7 dots tall, from the top pin; the two pins below the
// baseline carry the descenders.
constexpr double cap_rows = 7;
// Each dot is decided from the glyph drawn this many pixels a dot column and a pin row.
constexpr int oversampling = 8;
// A dot is struck where the glyph covers at least this much of its place on the grid.
constexpr double coverage_threshold = 0.42;
// The printer's italic leans each pin row this many dot columns to the right of the one
// below it (about 12 degrees at 10 characters an inch).
constexpr double italic_lean = 0.35;

constexpr const char* font_request = "DejaVu Sans Mono:spacing=mono";

template <typename T, void (*destroy)(T*)> struct Deleter {
    void operator()(T* object) const { destroy(object); }
};
template <typename T, void (*destroy)(T*)> using Owned = std::unique_ptr<T, Deleter<T, destroy>>;

using Pattern = Owned<FcPattern, FcPatternDestroy>;
using FontSet = Owned<FcFontSet, FcFontSetDestroy>;
using Surface = Owned<cairo_surface_t, cairo_surface_destroy>;
using Context = Owned<cairo_t, cairo_destroy>;
using FontFace = Owned<cairo_font_face_t, cairo_font_face_destroy>;
using ScaledFont = Owned<cairo_scaled_font_t, cairo_scaled_font_destroy>;

bool is_blank(std::uint8_t code) {
    return cp437_unicode(code) == U' ';
}

bool covers_code_page(FcCharSet* characters) {
    for (int code = 1; code < 256; ++code)
        if (!is_blank(code) && !FcCharSetHasChar(characters, cp437_unicode(code))) return false;
    return true;
}

struct FontFile {
    std::string path;
    int index = 0;
};

// The best monospaced font fontconfig offers for the request that has every glyph.
bool find_font(FontFile& found, std::string& reason) {
    if (!FcInit()) {
        reason = "fontconfig could not be initialised";
        return false;
    }
    const Pattern pattern{FcNameParse(reinterpret_cast<const FcChar8*>(font_request))};
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const FontSet fonts{FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result)};
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        int spacing = 0;
        FcCharSet* characters = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetInteger(font, FC_SPACING, 0, &spacing) != FcResultMatch ||
            spacing != FC_MONO || FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) ||
            FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
            !covers_code_page(characters))
            continue;
        found.path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(font, FC_INDEX, 0, &found.index);
        return true;
    }
    reason = "no monospaced font with every character of code page 437 "
             "(install fonts-dejavu-core)";
    return false;
}

// Draws glyphs of one font onto the grid and reads the dots off.
class Rasteriser {
  public:
    explicit Rasteriser(cairo_font_face_t* face)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height)),
          cr_(cairo_create(surface_.get())) {
        cairo_set_font_face(cr_.get(), face);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_set_font_options(cr_.get(), options);
        cairo_font_options_destroy(options);
        measure();
    }

    DotMatrix dots(std::uint8_t code, bool italic) {
        DotMatrix matrix;
        if (is_blank(code)) return matrix;
        const unsigned long glyph = glyph_of(code);
        draw(glyph, italic);
        cairo_surface_flush(surface_.get());
        const unsigned char* pixels = cairo_image_surface_get_data(surface_.get());
        const int stride = cairo_image_surface_get_stride(surface_.get());
        std::array<std::array<int, dot_columns>, dot_rows> coverage{};
        int most = 0;
        for (int row = 0; row < dot_rows; ++row)
            for (int column = 0; column < dot_columns; ++column) {
                int& sum = coverage[row][column];
                for (int y = 0; y < oversampling; ++y)
                    for (int x = 0; x < oversampling; ++x)
                        sum +=
                            pixels[(row * oversampling + y) * stride + column * oversampling + x];
                most = std::max(most, sum);
            }
        // A glyph too thin for any whole place (the underscore, squeezed onto the bottom
        // pin) still prints where it covers most.
        const int threshold =
            std::min(int(coverage_threshold * 255 * oversampling * oversampling), most * 4 / 5);
        for (int row = 0; row < dot_rows; ++row)
            for (int column = 0; column < dot_columns; ++column)
                if (coverage[row][column] >= threshold && most > 0)
                    matrix.rows[row] |= std::uint16_t(1u << column);
        return matrix;
    }

  private:
    static constexpr int width = dot_columns * oversampling;
    static constexpr int height = dot_rows * oversampling;

    unsigned long glyph_of(std::uint8_t code) {
        const std::string_view text = cp437_glyph(code);
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        cairo_scaled_font_text_to_glyphs(measuring_.get(), 0, 0, text.data(), int(text.size()),
                                         &glyphs, &count, nullptr, nullptr, nullptr);
        const unsigned long index = count > 0 ? glyphs[0].index : 0;
        cairo_glyph_free(glyphs);
        return index;
    }

    // Font units per em come from a font of size 1.
    void measure() {
        cairo_matrix_t size, identity;
        cairo_matrix_init_identity(&size);
        cairo_matrix_init_identity(&identity);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_get_font_options(cr_.get(), options);
        measuring_.reset(
            cairo_scaled_font_create(cairo_get_font_face(cr_.get()), &size, &identity, options));
        cairo_font_options_destroy(options);
        cairo_text_extents_t capital;
        cairo_glyph_t h{glyph_of('H'), 0, 0};
        cairo_scaled_font_glyph_extents(measuring_.get(), &h, 1, &capital);
        rows_per_em_ = cap_rows / -capital.y_bearing;
        columns_per_em_ = dot_columns / capital.x_advance;
    }

    // The glyph in the cell: capitals on the top 7 pins; a glyph taller than the 9 pins
    // (accented capitals, the box and block characters) is squeezed to fit them.
    void draw(unsigned long glyph, bool italic) {
        cairo_glyph_t placed{glyph, 0, 0};
        cairo_text_extents_t ink;
        cairo_scaled_font_glyph_extents(measuring_.get(), &placed, 1, &ink);
        const double top = cap_rows + ink.y_bearing * rows_per_em_;
        const double bottom = top + ink.height * rows_per_em_;
        const double low = std::min(top, 0.0), high = std::max(bottom, double(dot_rows));
        const double squeeze = dot_rows / (high - low);
        const double baseline = (cap_rows - low) * squeeze;

        cairo_t* cr = cr_.get();
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        const double lean = italic ? italic_lean : 0;
        cairo_matrix_t matrix;
        cairo_matrix_init(&matrix, columns_per_em_ * oversampling, 0,
                          -lean * rows_per_em_ * squeeze * oversampling,
                          rows_per_em_ * squeeze * oversampling, 0, 0);
        cairo_set_font_matrix(cr, &matrix);
        // Leaning about the middle of a capital keeps an italic glyph in its cell.
        placed.x = -lean * (cap_rows / 2) * squeeze * oversampling;
        placed.y = baseline * oversampling;
        cairo_show_glyphs(cr, &placed, 1);
    }

    Surface surface_;
    Context cr_;
    ScaledFont measuring_;
    double rows_per_em_ = 0, columns_per_em_ = 0;
};

} // namespace

std::uint32_t struck_row(std::uint16_t row, bool wide) {
    std::uint32_t wanted = row;
    if (wide) {
        wanted = 0;
        for (int column = 0; column < dot_columns; ++column)
            if ((row >> column) & 1) wanted |= 3u << (2 * column);
    }
    std::uint32_t struck = 0;
    for (int column = 0; column < 2 * dot_columns; ++column) {
        const bool rested = column == 0 || !((struck >> (column - 1)) & 1);
        if (((wanted >> column) & 1) && rested) struck |= 1u << column;
    }
    return struck;
}

DotFont::~DotFont() = default;

std::unique_ptr<DotFont> DotFont::load(std::string& reason) {
    FontFile file;
    if (!find_font(file, reason)) return nullptr;
    // The face names the file itself, so that cairo opens exactly the font that was checked.
    const Pattern named{FcPatternCreate()};
    FcPatternAddString(named.get(), FC_FILE, reinterpret_cast<const FcChar8*>(file.path.c_str()));
    FcPatternAddInteger(named.get(), FC_INDEX, file.index);
    const FontFace face{cairo_ft_font_face_create_for_pattern(named.get())};
    if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS) {
        reason = "cannot read the font " + file.path;
        return nullptr;
    }
    std::unique_ptr<DotFont> font(new DotFont);
    font->file_ = file.path;
    Rasteriser rasteriser(face.get());
    for (int italic = 0; italic < 2; ++italic)
        for (int code = 0; code < 256; ++code)
            font->glyphs_[italic][code] = rasteriser.dots(std::uint8_t(code), italic);
    return font;
}

} // namespace zorix::render
