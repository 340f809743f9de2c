/*
 * Converts the stock's geometry from inches to points, once, at construction.
 */
#include "render/stock_layout.h"

namespace zorix::render {

namespace {
constexpr double inch = points_per_inch;
constexpr double line_length = double(paper::line_length_x) / paper::units_per_inch_x * inch;
constexpr double platen_beyond_line = inch / 4;
} // namespace

// Members are initialised in their order of declaration: geometry before all that read it,
// column_zero before head_reach.
StockLayout::StockLayout(const paper::Stock& stock)
    : geometry(stock), width(geometry.width * inch), sheet_length(geometry.sheet_length * inch),
      strip_width(geometry.strip_width * inch), column_zero(geometry.column_zero * inch),
      head_reach(column_zero + line_length + platen_beyond_line) {}

} // namespace zorix::render
