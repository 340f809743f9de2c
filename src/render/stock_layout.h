// The stock as it is drawn: its geometry (paper/stock_geometry.h), and its lengths across and
// a sheet's length in points, 1/72 inch, from the top left corner of a sheet. A page is one
// sheet, from perforation to perforation.
#pragma once

#include "paper/stock_geometry.h"

namespace zorix::render {

inline constexpr double points_per_inch = 72;

struct StockLayout {
    explicit StockLayout(const paper::Stock& stock);

    paper::StockGeometry geometry; // in inches: the fit of the printed lines, the labels' places
    double width = 0;
    double sheet_length = 0;
    double strip_width = 0;
    double column_zero = 0;
    // As far as the head reaches: the end of its 8-inch line and a little more. Dots past
    // the stock's edge are drawn out to there, on the platen.
    double head_reach = 0;
};

} // namespace zorix::render
