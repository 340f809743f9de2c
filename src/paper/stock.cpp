#include "paper/stock.h"

#include <charconv>

namespace zorix::paper {

namespace {

// The gap between two labels when the setting names none.
constexpr double default_gap = 1.0 / 16.0;
// The widest stock the tractors take, and the longest form the printer feeds.
constexpr double widest_stock = 9.5;
constexpr double longest_pitch = 22.0;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Takes the leading digits of `rest` as a whole number; nothing when it starts with none.
std::optional<double> take_digits(std::string_view& rest) {
    std::size_t length = 0;
    while (length < rest.size() && is_digit(rest[length]))
        ++length;
    if (length == 0) return std::nullopt;
    double value = 0;
    std::from_chars(rest.data(), rest.data() + length, value);
    rest.remove_prefix(length);
    return value;
}

// "N/D" of `rest`; nothing unless it is exactly a fraction with a denominator above 0.
std::optional<double> read_fraction(std::string_view rest) {
    const auto numerator = take_digits(rest);
    if (!numerator || rest.empty() || rest.front() != '/') return std::nullopt;
    rest.remove_prefix(1);
    const auto denominator = take_digits(rest);
    if (!denominator || !rest.empty() || *denominator == 0) return std::nullopt;
    return *numerator / *denominator;
}

// A length in inches: "4", "3.5", "15/16", or a whole number and a proper fraction, "1-7/16".
std::optional<double> read_length(std::string_view text) {
    std::string_view rest = text;
    const auto whole = take_digits(rest);
    if (!whole) return std::nullopt;
    if (rest.empty()) return whole;
    switch (rest.front()) {
    case '.': {
        std::string_view fraction = rest.substr(1);
        if (!take_digits(fraction) || !fraction.empty()) return std::nullopt;
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
        return value;
    }
    case '/':
        return read_fraction(text);
    case '-': {
        const auto fraction = read_fraction(rest.substr(1));
        if (!fraction || *fraction >= 1) return std::nullopt;
        return *whole + *fraction;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<Stock> parse_stock(std::string_view setting) {
    if (setting.empty() || setting == "plain") return Stock{};

    const std::size_t by = setting.find_first_of("xX");
    if (by == std::string_view::npos) return std::nullopt;
    const std::string_view size = setting.substr(by + 1);
    const std::size_t at = size.find('@');
    const auto width = read_length(setting.substr(0, by));
    const auto height = read_length(size.substr(0, at));
    if (!width || !height) return std::nullopt;
    const auto pitch =
        at == std::string_view::npos ? *height + default_gap : read_length(size.substr(at + 1));
    if (!pitch) return std::nullopt;

    if (*width <= 0 || *width > widest_stock || *height <= 0 || *pitch < *height ||
        *pitch > longest_pitch)
        return std::nullopt;
    return Stock{*width + backing_beyond_labels, LabelStock{*width, *height, *pitch}};
}

} // namespace zorix::paper
