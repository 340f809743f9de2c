// The stock as it is drawn: its geometry (paper/stock_geometry.h) in points, 1/72 inch, from
// the top left corner of a sheet. A page is one sheet, from perforation to perforation.
#pragma once

#include <optional>

#include "paper/stock_geometry.h"

namespace zorix::render {

inline constexpr double points_per_inch = 72;

struct LabelLayout {
    double left = 0, width = 0, height = 0;
    double first_top = 0; // the first label's top edge, below the first perforation
    double pitch = 0;
};

struct StockLayout {
    explicit StockLayout(const paper::Stock& stock);

    paper::StockGeometry geometry; // in inches, for the fit of the printed lines
    double width = 0;
    double sheet_length = 0;
    double strip_width = 0;
    double column_zero = 0;
    double top_of_form = 0;
    // As far as the head reaches: the end of its 8-inch line and a little more. Dots past
    // the stock's edge are drawn out to there, on the platen.
    double head_reach = 0;
    std::optional<LabelLayout> labels;
};

} // namespace zorix::render
