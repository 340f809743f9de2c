/*
 * Reads PNG pages through cairo and measures their pixels. Positions come in points, 72 to the
 * inch, and are scaled by the image's resolution to columns and rows. Single points and whole
 * areas share the same pixel reader and the same measure of darkness.
 */
#include "support/page_image.h"

#include <algorithm>
#include <cmath>

namespace zorix::testing {

namespace {

std::uint32_t pixel_at(cairo_surface_t* image, int column, int row) {
    // Rows are stride bytes apart, which may be more than four times the width. The mask drops the
    // top byte and leaves the colour.
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    return *reinterpret_cast<const std::uint32_t*>(data + row * stride + column * 4) & 0xFFFFFF;
}

std::uint32_t pixel(cairo_surface_t* image, double dpi, double x, double y) {
    // Cairo asks for a flush before the pixels are read directly, so that pending drawing is in
    // them.
    cairo_surface_flush(image);
    // At 150 dpi, x = 36 points gives column 75.
    return pixel_at(image, int(std::floor(x * dpi / 72)), int(std::floor(y * dpi / 72)));
}

double darkness_of(std::uint32_t rgb) {
    // The three channels weigh the same: 0xAA0000 has light 170 / 765, about 0.22, so its darkness
    // is about 0.78.
    const double light = ((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF)) / (3 * 255.0);
    return 1 - light;
}

} // namespace

std::uint32_t colour_at(cairo_surface_t* image, double dpi, double x, double y) {
    return pixel(image, dpi, x, y);
}

double darkness(cairo_surface_t* image, double dpi, double x, double y) {
    return darkness_of(pixel(image, dpi, x, y));
}

double ink(cairo_surface_t* image, double dpi, Area area) {
    cairo_surface_flush(image);
    const double scale = dpi / 72;
    // Both edges are rounded the same way and the right one is left out, so areas that share an
    // edge count no pixel twice. The limits keep to the image; an area wholly outside gives 0.
    const int left = std::max(0, int(std::lround(area.x * scale)));
    const int top = std::max(0, int(std::lround(area.y * scale)));
    const int right = std::min(cairo_image_surface_get_width(image),
                               int(std::lround((area.x + area.width) * scale)));
    const int bottom = std::min(cairo_image_surface_get_height(image),
                                int(std::lround((area.y + area.height) * scale)));
    double sum = 0;
    for (int row = top; row < bottom; ++row)
        for (int column = left; column < right; ++column)
            sum += darkness_of(pixel_at(image, column, row));
    return sum;
}

Image read_png(const std::string& path) {
    Image image(cairo_image_surface_create_from_png(path.c_str()));
    // On failure cairo returns a surface in an error state, not null, so the status has to be
    // asked.
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return image;
}

} // namespace zorix::testing
