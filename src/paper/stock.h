// The stock the virtual printer prints on, as the ZORIX_STOCK setting names it.
#pragma once

#include <optional>
#include <string>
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
    // Continuous fanfold, the tractor strips included: 9.5 inches for plain stock unless the
    // setting gives another width, the labels' width and `backing_beyond_labels` for labels.
    double width = 9.5;
    // A sheet, from one perforation to the next: 11 inches for plain stock unless the setting
    // gives another length; for labels as many whole labels as 11 inches hold (at least one),
    // so that the fold lies in a gap.
    double sheet_length = 11.0;
    // One-across labels on a backing; nothing for plain stock.
    std::optional<LabelStock> labels;
    friend bool operator==(const Stock&, const Stock&) = default;
};

// The stock a setting names, or what is wrong with the setting.
struct StockCheck {
    std::optional<Stock> stock;
    std::string problem;
};

// "plain" (and the empty setting), "plain:WIDTHxLENGTH" for other fanfold, or labels as
// WIDTHxHEIGHT[@PITCH], all in inches with fractions ("3.5x15/16", "4x1-7/16", "4x15/16@1",
// "plain:14-7/8x11"); without a pitch the labels are 1/16 inch apart. Refused: what is none
// of these, labels narrower or shorter than 1/4 inch or wider than 15 (a backing beyond 16
// inches), a pitch below the labels' height or beyond 22 inches (the longest form the
// printer feeds), plain stock narrower than 1-1/4 inches (the strips and 1/4 inch between
// them) or wider than 16, and sheets shorter than 1 inch or longer than 22.
StockCheck check_stock(std::string_view setting);
// The same, without the reason.
inline std::optional<Stock> parse_stock(std::string_view setting) {
    return check_stock(setting).stock;
}

} // namespace zorix::paper
