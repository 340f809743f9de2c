// The stock setting: plain fanfold, one-across labels in inches and fractions, and the
// values that name no stock.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "paper/stock.h"

namespace zorix::paper {
namespace {

struct StockSetting {
    const char* name;
    const char* setting;
    std::optional<Stock> expected;
};

void PrintTo(const StockSetting& setting, std::ostream* out) {
    *out << setting.name;
}

class StockValue : public ::testing::TestWithParam<StockSetting> {};

TEST_P(StockValue, NamesItsStock) {
    EXPECT_EQ(parse_stock(GetParam().setting), GetParam().expected);
}

// Labels `width` wide on a backing an inch wider.
Stock labels(double width, double height, double pitch) {
    return {width + 1, LabelStock{width, height, pitch}};
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Settings, StockValue,
    ::testing::Values(
        StockSetting{"Plain", "plain", Stock{9.5, std::nullopt}},
        StockSetting{"Empty", "", Stock{}},
        StockSetting{"Fraction", "3.5x15/16", labels(3.5, 0.9375, 1.0)},
        StockSetting{"Whole", "4x15/16", labels(4, 0.9375, 1.0)},
        StockSetting{"Mixed", "4x1-7/16", labels(4, 1.4375, 1.5)},
        StockSetting{"CapitalX", "4X1", labels(4, 1, 1.0625)},
        StockSetting{"Pitch", "4x15/16@1-1/8", labels(4, 0.9375, 1.125)},
        StockSetting{"PitchOfTheHeight", "2.5x1@1", labels(2.5, 1, 1)},
        StockSetting{"Widest", "9.5x1", labels(9.5, 1, 1.0625)},
        StockSetting{"Other", "labels", std::nullopt},
        StockSetting{"PlainCapitalised", "Plain", std::nullopt},
        StockSetting{"NoHeight", "4x", std::nullopt},
        StockSetting{"NoWidth", "x1", std::nullopt},
        StockSetting{"NoPitch", "4x1@", std::nullopt},
        StockSetting{"ZeroWidth", "0x1", std::nullopt},
        StockSetting{"ZeroHeight", "4x0", std::nullopt},
        StockSetting{"Negative", "-4x1", std::nullopt},
        StockSetting{"NegativeHeight", "4x-1", std::nullopt},
        StockSetting{"ZeroDenominator", "4x1/0", std::nullopt},
        StockSetting{"ImproperMixed", "4x1-9/8", std::nullopt},
        StockSetting{"PitchBelowHeight", "4x1@15/16", std::nullopt},
        StockSetting{"PitchPast22Inches", "4x1@23", std::nullopt},
        StockSetting{"TooWide", "9.75x1", std::nullopt},
        StockSetting{"Blanks", " 4x1", std::nullopt},
        StockSetting{"Trailing", "4x1in", std::nullopt},
        StockSetting{"Exponent", "4e0x1", std::nullopt},
        StockSetting{"BarePoint", "4.x1", std::nullopt},
        StockSetting{"ThreeSizes", "4x1x1", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
} // namespace zorix::paper
