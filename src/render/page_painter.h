// Draws the virtual printer's pages on the stock: the stock itself, then every printed
// character as its glyph of dots, with the text behind it for a viewer to search and copy.
#pragma once

#include <cairo.h>

#include <span>

#include "paper/printed_page.h"
#include "paper/stock.h"
#include "render/dot_glyphs.h"
#include "render/stock_layout.h"

namespace zorix::render {

// Whether a page shows the stock (its strips, holes and label outlines) around the marks,
// as on screen, or leaves it out, for real paper that has its own.
enum class StockDrawing { Shown, Left };

class PagePainter {
  public:
    // `font` must outlive the painter.
    PagePainter(const DotFont& font, const paper::Stock& stock);

    const StockLayout& layout() const { return layout_; }
    // The size of a page in points: the stock's width by the form's length. Page `index`
    // may be the one after the last, as long as the last, onto which the end of the last
    // form runs.
    double width() const { return layout_.width; }
    static double height(std::span<const paper::Page> pages, std::size_t index);

    // Draws page `index` of `pages` in points from its top left corner. Where the top of form
    // lies below the perforation, the end of the form before it runs onto this page.
    void paint(cairo_t* cr, std::span<const paper::Page> pages, std::size_t index,
               StockDrawing stock = StockDrawing::Shown) const;
    // Whether anything printed shows on page `index`.
    bool shows_marks(std::span<const paper::Page> pages, std::size_t index) const;

  private:
    void paint_stock(cairo_t* cr, double height, double stock_offset) const;
    void paint_labels(cairo_t* cr, double height, double stock_offset) const;
    void paint_holes(cairo_t* cr, double height, double stock_offset) const;
    // The characters of `page`, whose top of form lies `top` below this page's top edge.
    void paint_characters(cairo_t* cr, const paper::Page& page, double top, double height) const;
    // Where the top of form of page `index`, or of the page before it, lies on page `index`.
    double top_of(std::span<const paper::Page> pages, std::size_t index, bool before) const;

    StockLayout layout_;
    DotGlyphs glyphs_;
};

} // namespace zorix::render
