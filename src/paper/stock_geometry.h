// Where the stock's parts lie and where the printer's forms fall on it: lengths in inches
// from the stock's left edge and from its first perforation, along the whole stock.
//
// Plain fanfold has a half-inch tractor strip on either side and a perforation between its
// sheets. The head's column 0 sits 3/4 inch from the left edge, so that the 8-inch line is
// centred on 9.5-inch stock; the first form's top of form (the top pin of its first line)
// sits 1/6 inch below the first perforation.
//
// Label stock has one label across between the strips. The first label's top edge lies half
// the gap between two labels below the first perforation, each next label one pitch lower.
// The head's column 0 sits 1/8 inch inside the labels' left edge, the first top of form
// 1/16 inch below the first label's top edge.
//
// The forms follow each other along the stock from the first top of form, each as long as
// the printer's form length when it was printed. The form length (ESC C, ESC @) says where a
// form feed goes, not where the stock's perforations or labels are: a 12-inch form on
// 11-inch fanfold drifts an inch across the sheets with every form.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "paper/printed_page.h"
#include "paper/stock.h"

namespace zorix::paper {

struct LabelPlaces {
    double left = 0, width = 0, height = 0;
    double first_top = 0; // the first label's top edge
    double pitch = 0;

    double top(long label) const { return first_top + double(label) * pitch; }
    double bottom(long label) const { return top(label) + height; }
    // The label a place along the stock lies on; in a gap, the closer of the two labels
    // around it (the upper at equal distance); before the first label, the first.
    long nearest(double y) const;
};

struct StockGeometry {
    explicit StockGeometry(const Stock& stock);

    double width = 0;
    double sheet_length = 0;
    double strip_width = 0.5;
    double column_zero = 0;
    double top_of_form = 0;
    std::optional<LabelPlaces> labels;
};

// The head's pins are 1/72 inch apart; each covers a band of that height around its place.
inline constexpr double pin_pitch = 1.0 / 72;
inline constexpr double pin_half_band = pin_pitch / 2;
// The rows of dots a line covers: its 9 pins, or twice as many in double height.
inline constexpr int pins = 9;
inline constexpr int double_height_rows = 2 * pins;
// From the top pin's place to the bottom of the lowest row's band, with double strike's
// second pass 1/216 inch lower.
constexpr double reach_below_top_pin(int rows) {
    return (rows - 1) * pin_pitch + pin_half_band + 1.0 / units_per_inch_y;
}

// The printer's forms laid along the stock.
class FormsOnStock {
  public:
    // `forms` and `geometry` must outlive this.
    FormsOnStock(std::span<const Page> forms, const StockGeometry& geometry);

    std::span<const Page> forms() const { return forms_; }
    const StockGeometry& geometry() const { return geometry_; }
    // Where the top pin of a line `y` units into form `form` lies along the stock.
    double line(std::size_t form, int y) const;
    // The forms that can show on sheet `sheet`: [first, end).
    std::pair<std::size_t, std::size_t> forms_on(std::size_t sheet) const;
    // How many sheets, from the first to the last that something printed shows on: at least
    // one.
    std::size_t sheets() const;

  private:
    std::span<const Page> forms_;
    const StockGeometry& geometry_;
    // Where each form starts after the first one's top of form, in 1/216 inch, and where the
    // last one ends.
    std::vector<long long> starts_;
};

} // namespace zorix::paper
