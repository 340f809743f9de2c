// The stock setting: plain fanfold, other fanfold, one-across labels in inches and fractions,
// and the values that name no stock, each refused with what is wrong with it.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "paper/stock.h"

namespace zorix::paper {
namespace {

// Checks how a stock setting is read, as one table run through one test. Each row gives a setting
// and either the stock expected from it or a fragment of the reason for refusing it. The test
// passes the setting to check_stock and compares both parts of the result, with labels() and
// plain() building the expected stocks. An empty `expected` is what marks a row as refused and
// sends the test down its second branch.
struct StockSetting {
    const char* name;
    const char* setting;
    // Both outcomes are checked through this one field: an empty optional equals only another
    // empty one, so a setting accepted by mistake fails the comparison just as a wrong size does.
    std::optional<Stock> expected;
    const char* problem = ""; // a part of the reason, for a refused setting
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StockSetting. Without it a failing row would be shown as raw bytes instead of its name.
void PrintTo(const StockSetting& setting, std::ostream* out) {
    *out << setting.name;
}

class StockValue : public ::testing::TestWithParam<StockSetting> {};

TEST_P(StockValue, NamesItsStockOrWhatIsWrong) {
    const StockCheck check = check_stock(GetParam().setting);
    EXPECT_EQ(check.stock, GetParam().expected);
    // An accepted setting must leave the reason empty. A refused one is matched by a part of its
    // reason, so the words around that part can change without touching the table. Every string
    // contains the empty string, so a refused row has to bring a fragment of its own.
    if (GetParam().expected)
        EXPECT_EQ(check.problem, "");
    else
        EXPECT_NE(check.problem.find(GetParam().problem), std::string::npos) << check.problem;
}

// Labels `width` wide on a backing an inch wider, on sheets `sheet` long.
Stock labels(double width, double height, double pitch, double sheet) {
    // The added inch counts towards the 16 inch limit: 15x1 needs stock 16 wide and passes, 15.5x1
    // needs 16.5 and is refused. Rows without an @ expect a pitch 1/16 above the height, and a
    // sheet of as many whole pitches as fit in 11 inches: 4x1-7/16 gives 1.4375 + 0.0625 = 1.5,
    // seven of which make 10.5.
    return {width + 1, sheet, LabelStock{width, height, pitch}};
}
// The absent label part is what tells plain stock from labels, and the width is taken as given,
// with no backing added.
Stock plain(double width, double length) {
    return {width, length, std::nullopt};
}

// Shared by the rows whose text cannot be read as a setting. Rows that can be read but break a
// limit name that limit instead, so the table also checks which of the two refusals is given.
constexpr const char* not_a_form = "plain:WIDTHxLENGTH";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Settings, StockValue,
    ::testing::Values(
        StockSetting{"Plain", "plain", plain(9.5, 11)},
        StockSetting{"Empty", "", Stock{}},
        StockSetting{"WideFanfold", "plain:14-7/8x11", plain(14.875, 11)},
        StockSetting{"LongerSheets", "plain:8-1/2x12", plain(8.5, 12)},
        StockSetting{"PlainLimits", "plain:1-1/4x1", plain(1.25, 1)},
        StockSetting{"PlainWidest", "plain:16x22", plain(16, 22)},
        // Sheets of whole labels: 11 of 1 inch, 7 of 1-1/2, 6 of 1-2/3; one when it is longer.
        StockSetting{"Fraction", "3.5x15/16", labels(3.5, 0.9375, 1.0, 11)},
        StockSetting{"Whole", "4x15/16", labels(4, 0.9375, 1.0, 11)},
        StockSetting{"Mixed", "4x1-7/16", labels(4, 1.4375, 1.5, 10.5)},
        StockSetting{"ThirdsPitch", "4x1-7/16@1-2/3", labels(4, 1.4375, 1 + 2.0 / 3, 6 * (1 + 2.0 / 3))},
        StockSetting{"CapitalX", "4X1", labels(4, 1, 1.0625, 10 * 1.0625)},
        StockSetting{"Pitch", "4x15/16@1-1/8", labels(4, 0.9375, 1.125, 9 * 1.125)},
        StockSetting{"PitchOfTheHeight", "2.5x1@1", labels(2.5, 1, 1, 11)},
        StockSetting{"PitchBeyondASheet", "4x12@12", labels(4, 12, 12, 12)},
        StockSetting{"Smallest", "1/4x1/4", labels(0.25, 0.25, 0.3125, 35 * 0.3125)},
        StockSetting{"Widest", "15x1", labels(15, 1, 1.0625, 10 * 1.0625)},
        StockSetting{"Other", "labels", std::nullopt, not_a_form},
        StockSetting{"PlainCapitalised", "Plain", std::nullopt, not_a_form},
        StockSetting{"PlainWithAPitch", "plain:9.5x11@1", std::nullopt, not_a_form},
        StockSetting{"PlainWithoutASize", "plain:", std::nullopt, not_a_form},
        StockSetting{"NoHeight", "4x", std::nullopt, not_a_form},
        StockSetting{"NoWidth", "x1", std::nullopt, not_a_form},
        StockSetting{"NoPitch", "4x1@", std::nullopt, not_a_form},
        StockSetting{"Negative", "-4x1", std::nullopt, not_a_form},
        StockSetting{"NegativeHeight", "4x-1", std::nullopt, not_a_form},
        StockSetting{"ZeroDenominator", "4x1/0", std::nullopt, not_a_form},
        StockSetting{"ImproperMixed", "4x1-9/8", std::nullopt, not_a_form},
        StockSetting{"Blanks", " 4x1", std::nullopt, not_a_form},
        StockSetting{"Trailing", "4x1in", std::nullopt, not_a_form},
        StockSetting{"Exponent", "4e0x1", std::nullopt, not_a_form},
        StockSetting{"BarePoint", "4.x1", std::nullopt, not_a_form},
        StockSetting{"ThreeSizes", "4x1x1", std::nullopt, not_a_form},
        StockSetting{"ZeroWidth", "0x1", std::nullopt, "labels narrower than 1/4 inch"},
        StockSetting{"Narrow", "0.2x1", std::nullopt, "labels narrower than 1/4 inch"},
        StockSetting{"ZeroHeight", "4x0", std::nullopt, "labels shorter than 1/4 inch"},
        StockSetting{"TinyPitch", "1x0.000001@0.000001", std::nullopt,
                     "labels shorter than 1/4 inch"},
        StockSetting{"TooWide", "15.5x1", std::nullopt, "stock wider than 16 inches"},
        StockSetting{"PitchBelowHeight", "4x1@15/16", std::nullopt,
                     "a pitch below the labels' height"},
        StockSetting{"PitchPast22Inches", "4x1@23", std::nullopt, "a pitch beyond 22 inches"},
        StockSetting{"PlainNarrow", "plain:1x11", std::nullopt,
                     "plain stock narrower than 1-1/4 inches"},
        StockSetting{"PlainTooWide", "plain:16.5x11", std::nullopt, "stock wider than 16 inches"},
        StockSetting{"PlainShort", "plain:9.5x1/2", std::nullopt, "sheets shorter than 1 inch"},
        StockSetting{"PlainLong", "plain:9.5x23", std::nullopt, "sheets longer than 22 inches"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
} // namespace zorix::paper
