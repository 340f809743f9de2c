// The stock the virtual printer prints on, as the ZORIX_STOCK setting names it.
#pragma once

#include <optional>
#include <string_view>

namespace zorix::paper {

// Lengths in inches.
struct LabelStock {
    double width = 3.5;
    double height = 15.0 / 16.0;
    double pitch = 1.0; // top of one label to the top of the next: the height and the gap
    friend bool operator==(const LabelStock&, const LabelStock&) = default;
};

// Label stock's backing is the labels' width and a half-inch tractor strip on either side,
// the labels centred between the strips.
inline constexpr double backing_beyond_labels = 1.0;

struct Stock {
    // Continuous fanfold, the tractor strips included: 9.5 inches for plain stock, the
    // labels' width and `backing_beyond_labels` for label stock.
    double width = 9.5;
    // One-across labels on a backing; nothing for plain stock.
    std::optional<LabelStock> labels;
    friend bool operator==(const Stock&, const Stock&) = default;
};

// "plain" (and the empty setting), or WIDTHxHEIGHT[@PITCH] in inches with fractions
// ("3.5x15/16", "4x1-7/16", "4x15/16@1"); without a pitch the labels are 1/16 inch apart.
// Nothing for a value that is none of these, for sizes of 0, labels wider than 9.5 inches,
// a pitch below the height or above 22 inches (the longest form the printer feeds).
std::optional<Stock> parse_stock(std::string_view setting);

} // namespace zorix::paper
