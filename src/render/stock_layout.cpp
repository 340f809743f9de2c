#include "render/stock_layout.h"

namespace zorix::render {

namespace {
constexpr double inch = points_per_inch;
constexpr double plain_column_zero = 0.75 * inch;
constexpr double plain_top_of_form = inch / 6;
constexpr double label_column_zero_inset = inch / 8;
constexpr double label_top_of_form_inset = inch / 16;
} // namespace

StockLayout::StockLayout(const paper::Stock& stock) : width(stock.width * inch) {
    if (!stock.labels) {
        column_zero = plain_column_zero;
        top_of_form = plain_top_of_form;
        return;
    }
    const paper::LabelStock& label = *stock.labels;
    LabelLayout layout;
    layout.width = label.width * inch;
    layout.left = (width - layout.width) / 2;
    layout.height = label.height * inch;
    layout.pitch = label.pitch * inch;
    layout.first_top = (layout.pitch - layout.height) / 2;
    labels = layout;
    column_zero = layout.left + label_column_zero_inset;
    top_of_form = layout.first_top + label_top_of_form_inset;
}

} // namespace zorix::render
