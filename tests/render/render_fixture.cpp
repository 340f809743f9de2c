#include "render_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace zorix::render {

const DotFont& test_font() {
    static const DotFont font;
    return font;
}

paper::Stock stock_of(std::string_view setting) {
    const auto stock = paper::parse_stock(setting);
    EXPECT_TRUE(stock) << setting;
    return stock.value_or(paper::Stock{});
}

std::vector<paper::Page> printed_pages(std::string_view bytes) {
    paper::DotMatrixPrinter printer;
    printer.print(bytes);
    return printer.pages();
}

namespace {
std::uint32_t pixel(cairo_surface_t* image, double dpi, double x, double y) {
    cairo_surface_flush(image);
    const int column = int(std::floor(x * dpi / 72));
    const int row = int(std::floor(y * dpi / 72));
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    return *reinterpret_cast<const std::uint32_t*>(data + row * stride + column * 4) & 0xFFFFFF;
}
} // namespace

std::uint32_t colour_at(cairo_surface_t* image, double dpi, double x, double y) {
    return pixel(image, dpi, x, y);
}

double darkness(cairo_surface_t* image, double dpi, double x, double y) {
    const std::uint32_t rgb = pixel(image, dpi, x, y);
    const double light = ((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF)) / (3 * 255.0);
    return 1 - light;
}

} // namespace zorix::render
