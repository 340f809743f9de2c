/*
 * Turns a stock's measurements into places in inches, then lays the printer's forms end to end
 * along it. The geometry comes from the stock alone; the forms keep their running starts in whole
 * 1/216 inch and add the top of form on conversion. Finding a sheet's forms and counting sheets
 * both work from those starts.
 */
#include "paper/stock_geometry.h"

#include <algorithm>

namespace zorix::paper {

namespace {

constexpr double plain_column_zero = 0.75;
constexpr double plain_top_of_form = 1.0 / 6;
constexpr double label_column_zero_inset = 1.0 / 8;
constexpr double label_top_of_form_inset = 1.0 / 16;

// The whole number at or below `value`, without the C library.
long whole_below(double value) {
    const auto truncated = static_cast<long>(value);
    // The cast cuts toward zero, so a negative value with a fraction needs one less: -0.3 gives
    // -1, while -2.0 stays -2.
    return value < double(truncated) ? truncated - 1 : truncated;
}

} // namespace

long LabelPlaces::nearest(double y) const {
    const long label = whole_below((y - first_top) / pitch);
    if (label < 0) return 0;
    const double below = y - bottom(label);
    if (below <= 0) return label;
    // With 15/16 inch labels at pitch 1, y = 1.0 lies 1/32 below label 0 and 1/32 above label 1;
    // the tie goes to label 0.
    return below <= top(label + 1) - y ? label : label + 1;
}

StockGeometry::StockGeometry(const Stock& stock)
    : width(stock.width), sheet_length(stock.sheet_length) {
    if (!stock.labels) {
        column_zero = plain_column_zero;
        top_of_form = plain_top_of_form;
        return;
    }
    const LabelStock& label = *stock.labels;
    LabelPlaces places;
    places.width = label.width;
    places.left = (width - label.width) / 2;
    places.height = label.height;
    places.pitch = label.pitch;
    // Half a gap above the first label puts the end of a sheet of whole pitches mid-gap.
    places.first_top = (label.pitch - label.height) / 2;
    labels = places;
    column_zero = places.left + label_column_zero_inset;
    top_of_form = places.first_top + label_top_of_form_inset;
}

FormsOnStock::FormsOnStock(std::span<const Page> forms, const StockGeometry& geometry)
    : forms_(forms), geometry_(geometry) {
    starts_.reserve(forms.size() + 1);
    long long start = 0;
    starts_.push_back(start);
    for (const Page& form : forms)
        starts_.push_back(start += form.length);
}

double FormsOnStock::line(std::size_t form, int y) const {
    return geometry_.top_of_form + double(starts_[form] + y) / units_per_inch_y;
}

std::pair<std::size_t, std::size_t> FormsOnStock::forms_on(std::size_t sheet) const {
    const double top = double(sheet) * geometry_.sheet_length;
    const double bottom = top + geometry_.sheet_length;
    const auto place = [this](long long start) {
        return geometry_.top_of_form + double(start) / units_per_inch_y;
    };
    // A form's lines reach from its top pin's band to the lowest band of a line of double
    // height just above its end.
    const std::span starts(starts_);
    // Entry i + 1 is where form i ends, hence the start at the second entry and the 1 taken off
    // below. Both searches need starts that never decrease.
    const auto first = std::partition_point(starts.begin() + 1, starts.end(), [&](long long end) {
        return place(end) + reach_below_top_pin(double_height_rows) <= top;
    });
    const auto end = std::partition_point(starts.begin(), starts.end() - 1, [&](long long start) {
        return place(start) - pin_half_band < bottom;
    });
    return {std::size_t(first - starts.begin() - 1), std::size_t(end - starts.begin())};
}

std::size_t FormsOnStock::sheets() const {
    for (std::size_t form = forms_.size(); form-- > 0;) {
        const Page& page = forms_[form];
        if (page.characters.empty() && page.columns.empty()) continue;
        int last_y = page.columns.empty() ? 0 : page.columns.back().y;
        int rows = pins;
        // On equal rows the characters decide, as one in double height reaches lower than the
        // image's 9 pins.
        if (!page.characters.empty() && page.characters.back().y >= last_y) {
            last_y = page.characters.back().y;
            for (auto c = page.characters.rbegin(); c != page.characters.rend() && c->y == last_y;
                 ++c)
                if (c->double_height) rows = double_height_rows;
        }
        const double lowest = line(form, last_y) + reach_below_top_pin(rows);
        // A lowest point at 11.2 inches on 11-inch sheets gives 1, so 2 sheets.
        return std::size_t(std::max(whole_below(lowest / geometry_.sheet_length), 0L)) + 1;
    }
    return 1;
}

} // namespace zorix::paper
