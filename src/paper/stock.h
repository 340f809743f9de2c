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
};

struct Stock {
    // Continuous fanfold, the tractor strips included: 9.5 inches for plain stock.
    double width = 9.5;
    // One-across labels on a backing; nothing for plain stock.
    std::optional<LabelStock> labels;
};

// "plain" (and the empty setting), or WIDTHxHEIGHT[@PITCH] in inches with fractions
// ("3.5x15/16", "4x1-7/16", "4x15/16@1"). Nothing for a value that is none of these.
std::optional<Stock> parse_stock(std::string_view setting);

} // namespace zorix::paper
