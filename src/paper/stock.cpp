#include "paper/stock.h"

#include <algorithm>
#include <charconv>

namespace zorix::paper {

namespace {

// The gap between two labels when the setting names none.
constexpr double default_gap = 1.0 / 16.0;
// The narrowest and shortest label the printer can place a line on, the widest stock a
// wide-carriage printer's tractors take, and the longest form the printer feeds.
constexpr double smallest_label = 0.25;
constexpr double widest_stock = 16.0;
constexpr double longest_pitch = 22.0;
// Plain sheets: the strips with a quarter inch between them, and from 1 to 22 inches long.
constexpr double narrowest_plain = 2 * 0.5 + smallest_label;
constexpr double shortest_sheet = 1.0;
constexpr double longest_sheet = 22.0;
// Label stock folds after the last whole label within this length.
constexpr double label_fold = 11.0;
constexpr std::string_view plain_prefix = "plain:";
constexpr std::string_view forms =
    "give plain, plain:WIDTHxLENGTH, or the labels' size in inches as WIDTHxHEIGHT or "
    "WIDTHxHEIGHT@PITCH (for example 3.5x15/16, 4x1-7/16, plain:14-7/8x11)";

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

// "WxH" of `setting`: two lengths; nothing unless both read.
struct Size {
    double width, height;
    std::string_view rest; // after the height: "@PITCH" or nothing
};
std::optional<Size> read_size(std::string_view setting) {
    const std::size_t by = setting.find_first_of("xX");
    if (by == std::string_view::npos) return std::nullopt;
    const std::string_view size = setting.substr(by + 1);
    const std::size_t at = std::min(size.find('@'), size.size());
    const auto width = read_length(setting.substr(0, by));
    const auto height = read_length(size.substr(0, at));
    if (!width || !height) return std::nullopt;
    return Size{*width, *height, size.substr(at)};
}

StockCheck refused(std::string problem) {
    return {std::nullopt, std::move(problem)};
}

StockCheck plain_stock(std::string_view size_setting) {
    const auto size = read_size(size_setting);
    if (!size || !size->rest.empty()) return refused(std::string(forms));
    if (size->width < narrowest_plain)
        return refused("plain stock narrower than 1-1/4 inches, its tractor strips and 1/4 inch "
                       "between them");
    if (size->width > widest_stock) return refused("stock wider than 16 inches");
    if (size->height < shortest_sheet) return refused("sheets shorter than 1 inch");
    if (size->height > longest_sheet) return refused("sheets longer than 22 inches");
    return {Stock{size->width, size->height, std::nullopt}, {}};
}

// The length of the most whole labels within the fold, at least one.
double label_sheet(double pitch) {
    // A little beyond the fold, so that 11 labels of 1 inch are 11 inches.
    const auto labels = static_cast<long>(label_fold / pitch + 1e-9);
    return labels < 1 ? pitch : double(labels) * pitch;
}

StockCheck label_stock(std::string_view setting) {
    const auto size = read_size(setting);
    if (!size) return refused(std::string(forms));
    std::optional<double> pitch = size->height + default_gap;
    if (!size->rest.empty()) pitch = read_length(size->rest.substr(1));
    if (!pitch) return refused(std::string(forms));
    if (size->width < smallest_label) return refused("labels narrower than 1/4 inch");
    if (size->height < smallest_label) return refused("labels shorter than 1/4 inch");
    if (size->width + backing_beyond_labels > widest_stock)
        return refused("labels wider than 15 inches: with the tractor strips, stock wider than "
                       "16 inches");
    if (*pitch < size->height) return refused("a pitch below the labels' height");
    if (*pitch > longest_pitch)
        return refused("a pitch beyond 22 inches, the longest form the printer feeds");
    return {Stock{size->width + backing_beyond_labels, label_sheet(*pitch),
                  LabelStock{size->width, size->height, *pitch}},
            {}};
}

} // namespace

StockCheck check_stock(std::string_view setting) {
    if (setting.empty() || setting == "plain") return {Stock{}, {}};
    if (setting.starts_with(plain_prefix)) return plain_stock(setting.substr(plain_prefix.size()));
    return label_stock(setting);
}

} // namespace zorix::paper
