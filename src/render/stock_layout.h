// The stock as it is drawn, and where the print head meets it. Lengths in points (1/72 inch)
// from the top left corner of a page; a page is one form, from perforation to perforation.
//
// Plain fanfold is 9.5 inches wide, with a half-inch tractor strip on either side, holes
// every half inch in the strips, and a perforation between the pages. The head's column 0
// sits 3/4 inch from the left edge, so that the 8-inch line is centred on the stock; the top
// of form (the top pin of a form's first line) sits 1/6 inch below the perforation.
//
// Label stock is a backing as wide as the labels and the two strips, with one label across
// between the strips. The first label's top edge lies half the gap between two labels below
// the first perforation, and each next label one pitch lower, counted along the whole stock
// (a form need not hold a whole number of labels). The head's column 0 sits 1/8 inch inside
// the labels' left edge, and the top of form 1/16 inch below the first label's top edge.
#pragma once

#include <optional>

#include "paper/stock.h"

namespace zorix::render {

inline constexpr double points_per_inch = 72;

struct LabelLayout {
    double left = 0, width = 0, height = 0;
    double first_top = 0; // the first label's top edge, below the first perforation
    double pitch = 0;
};

struct StockLayout {
    explicit StockLayout(const paper::Stock& stock);

    double width = 0;
    double strip_width = 0.5 * points_per_inch;
    double column_zero = 0;
    double top_of_form = 0;
    std::optional<LabelLayout> labels;
};

} // namespace zorix::render
