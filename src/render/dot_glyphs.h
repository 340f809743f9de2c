// The printed marks as the glyphs of cairo user fonts (Type 3 fonts in PDF): each look a
// character can have (code or user-defined dots, bold, double strike, italic, underline) in
// each cell width and height is one glyph, and so is each column of pins a bit image fires at
// each density; each is drawn once as the head's round dots and then reused wherever it is
// printed. A user-defined character's glyph is that of its dots, however often its code is
// defined anew, and a PDF holds the glyphs of the characters it prints only.
//
// A dot is a filled circle in the glyph's own units. PDF engines scale a Type 3 glyph's
// paths with its font, but not all of them scale a stroke's width the same way, so no dot
// is a stroke. Nor do they cover a small shape alike: Ghostscript grows every filled shape
// by a fraction of a pixel (at 150 dpi its dots come out half again as dark as they are),
// poppler and MuPDF cover it as it is or a little less. So a PDF's dots are a little
// smaller than the PNG's: then all three put between about 0.8 and 1.3 times the PNG's
// ink on the page, at 150 dpi and at 600, and dots stay apart in every one of them.
//
// The fonts carry the text layer too, and viewers size its boxes and group its words by the
// font's size. cairo's Type 3 fonts state no ascent or descent: MuPDF then takes the font's
// bounding box, which the dots make, and poppler 0.95 of the font's height above the
// baseline and 0.35 below. poppler also judges a Type 3 font's size by its first glyph's
// width against half an em, and ends a line's run of words where a gap is 1.5 times that
// size. So each font's width is twice its glyph's, every glyph half an em wide, and its
// height is the same for every cell width: small enough that poppler's boxes hardly pass
// the dots (and lines 7/72 inch apart stay apart), large enough that two blanks at 10 cpi,
// or one in double width, still join the words beside them. The baseline puts poppler's
// box centred over the pins. A cell wider than 10 cpi is double width. A double-height
// character's font is of the same size and baseline, so that its text stays on its line: its
// box lies over the upper half of its 18 rows.
//
// A character glyph's origin is the left edge of its cell on that baseline; an image column's
// is where the head fired, on the top pin. An image shows no text. An image surface puts a
// glyph's origin on a whole pixel, so an image column's glyph is drawn in one of
// `column_phases` places within its pixel: the columns of every density then stand evenly apart
// at any resolution.
#pragma once

#include <cairo.h>

#include <map>
#include <vector>

#include "paper/printed_page.h"
#include "render/dot_font.h"

namespace zorix::render {

// A dot of the head's pins is about 0.3 mm across.
inline constexpr double dot_diameter = 0.3 / 25.4 * 72; // points
inline constexpr double pdf_dot_diameter = 0.92 * dot_diameter;
inline constexpr double pin_spacing = 1.0; // points: 1/72 inch
inline constexpr double points_per_unit_x = 72.0 / paper::units_per_inch_x;
inline constexpr double points_per_unit_y = 72.0 / paper::units_per_inch_y;

// The dots of a character reach from half a dot above its top pin to half a dot below its
// bottom pin.
inline constexpr double dots_top = -dot_diameter / 2;
inline constexpr double dots_bottom = (dot_rows - 1) * pin_spacing + dot_diameter / 2;
// What poppler assumes of a font that states no ascent and descent, as parts of its size.
inline constexpr double assumed_ascent = 0.95;
inline constexpr double assumed_descent = 0.35;
// The fonts' height in points, and where their baseline lies below the top pin.
inline constexpr double font_height = 10;
inline constexpr double baseline_below_top_pin =
    (dots_top + dots_bottom) / 2 + (assumed_ascent - assumed_descent) / 2 * font_height;
inline constexpr int column_phases = 4;

class DotGlyphs {
  public:
    DotGlyphs() = default;
    ~DotGlyphs();
    DotGlyphs(const DotGlyphs&) = delete;
    DotGlyphs& operator=(const DotGlyphs&) = delete;

    // Makes the font of character glyphs `width` wide (in 1/720 inch), of double height when
    // `tall`, at its size, the font of `cr`, with the dots of a PDF when `cr` draws one.
    void select(cairo_t* cr, int width, bool tall = false) const;
    // The glyph a character of `page` is drawn as, in the font of its cell.
    unsigned long glyph_of(const paper::Page& page, const paper::PrintedCharacter& character) const;

    // Makes the font of image columns `width` apart (in 1/720 inch) the font of `cr`, in
    // points.
    void select_columns(cairo_t* cr, int width) const;
    // The glyph of a column of pins, drawn `phase` quarters of a pixel right of its origin.
    static unsigned long column_glyph(paper::PinColumn pins, int phase = 0);

    // Whether `cr` draws a PDF, whose dots are smaller and whose glyphs lie where they are put.
    static bool draws_vectors(cairo_t* cr);

  private:
    enum class Marks : std::uint8_t { Characters, Columns };
    struct FaceKey {
        Marks marks;
        int width;
        bool tall, vector;
        friend auto operator<=>(const FaceKey&, const FaceKey&) = default;
    };
    cairo_font_face_t* face(const FaceKey& key) const;

    mutable std::map<FaceKey, cairo_font_face_t*> faces_;
    // The user-defined characters drawn so far, each once, by their dots.
    mutable std::map<paper::UserGlyph, unsigned long> user_numbers_;
    mutable std::vector<DotMatrix> user_dots_;
};

} // namespace zorix::render
