// The printed characters as the glyphs of cairo user fonts (Type 3 fonts in PDF): each look
// a character can have (code, bold, double strike, italic, underline) in each cell width is
// one glyph, drawn once as the head's round dots and then reused wherever it is printed.
//
// Each cell width has a font of its own, set at twice the cell's width, so that every glyph
// is half an em wide: text extraction judges a Type 3 font's size by its first glyph's
// width, and by that size finds the blanks between words and which characters share a
// line. A cell wider than 10 cpi (double width) is drawn as its two halves, glyphs of a
// font of half its width, so that no font is judged larger than a 10 cpi one and lines
// 1/6 inch apart stay apart.
//
// A glyph's origin is the left edge of its cell on the baseline, which lies 6.5 pin rows
// below the top pin: capitals stand on pins 1 to 7, descenders reach pins 8 and 9.
#pragma once

#include <cairo.h>

#include <map>

#include "paper/printed_page.h"
#include "render/dot_font.h"

namespace zorix::render {

// A dot of the head's pins is about 0.3 mm across.
inline constexpr double dot_diameter = 0.3 / 25.4 * 72; // points
inline constexpr double pin_spacing = 1.0;              // points: 1/72 inch
inline constexpr double baseline_below_top_pin = 6.5 * pin_spacing;
inline constexpr double points_per_unit_x = 72.0 / paper::units_per_inch_x;
inline constexpr double points_per_unit_y = 72.0 / paper::units_per_inch_y;

class DotGlyphs {
  public:
    // `font` must outlive the glyphs.
    explicit DotGlyphs(const DotFont& font) : font_(font) {}
    ~DotGlyphs();
    DotGlyphs(const DotGlyphs&) = delete;
    DotGlyphs& operator=(const DotGlyphs&) = delete;

    // The font of glyphs `width` wide (in 1/720 inch), to be set at em_of(width) points.
    cairo_font_face_t* face(int width) const;
    static double em_of(int width) { return 2 * width * points_per_unit_x; }

    // How a character is drawn: one glyph, or two of half its width.
    struct Glyphs {
        int width = 0; // of each glyph
        int count = 1;
        unsigned long look = 0;
        unsigned long index(int i) const; // of glyph i, from 0
    };
    static Glyphs glyphs_of(const paper::PrintedCharacter& character);

  private:
    const DotFont& font_;
    mutable std::map<int, cairo_font_face_t*> faces_;
};

} // namespace zorix::render
