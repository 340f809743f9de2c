// Draws the stock's sheets with what the virtual printer printed on them: the stock itself,
// then every printed character as its glyph of dots, with the text behind it for a viewer to
// search and copy, and every column of a bit image as its dots.
#pragma once

#include <cairo.h>

#include <optional>
#include <span>

#include "paper/fit_check.h"
#include "paper/printed_page.h"
#include "paper/stock.h"
#include "paper/stock_geometry.h"
#include "render/dot_glyphs.h"
#include "render/stock_layout.h"

namespace zorix::render {

// Whether a page shows the stock (its strips, holes and label outlines) around the marks,
// as on screen, or leaves it out, for real paper that has its own.
enum class StockDrawing { Shown, Left };

class PagePainter {
  public:
    explicit PagePainter(const paper::Stock& stock);

    const StockLayout& layout() const { return layout_; }
    // The size of sheet `sheet` in points: the stock's width, or with the stock shown and a
    // dot past the stock's edge, as far as the head reaches; by the sheet's length.
    double width(const paper::FormsOnStock& forms, std::size_t sheet,
                 StockDrawing stock = StockDrawing::Shown) const;
    double height() const { return layout_.sheet_length; }

    // Draws sheet `sheet` in points from its top left corner, with every line of the forms
    // that shows on it. With the stock shown, the dots off a printed line's label (or off
    // plain stock's sheet) are red, and those past the stock's edge lie on the grey platen.
    void paint(cairo_t* cr, const paper::FormsOnStock& forms, std::size_t sheet,
               StockDrawing stock = StockDrawing::Shown) const;

  private:
    void paint_stock(cairo_t* cr, double height, double stock_offset) const;
    void paint_platen(cairo_t* cr, double width, double height) const;
    void paint_labels(cairo_t* cr, double height, double stock_offset) const;
    void paint_holes(cairo_t* cr, double height, double stock_offset) const;
    // The characters of `page`, whose top of form lies `top` below the top edge of the sheet
    // that starts `sheet_top` along the stock; with `mark_strays`, the dots off their lines'
    // places in red.
    void paint_characters(cairo_t* cr, const paper::Page& page, double top, double height,
                          double sheet_top, bool mark_strays) const;
    void paint_columns(cairo_t* cr, const paper::Page& page, double top, double height,
                       double sheet_top, bool mark_strays) const;

    // Whether a mark of a page, its top pin at `pin` below the top of the sheet that starts
    // `sheet_top` along the stock, leaves its line's place: the place then, else nothing.
    class StrayCheck {
      public:
        StrayCheck(const PagePainter& painter, double sheet_top, bool mark_strays);
        template <class Mark> std::optional<paper::Area> operator()(const Mark& mark, double pin);

      private:
        const paper::StockGeometry& geometry_;
        double sheet_top_;
        bool mark_strays_;
        int line_y_ = -1;
        paper::Area place_;
    };

    StockLayout layout_;
    DotGlyphs glyphs_;
};

} // namespace zorix::render
