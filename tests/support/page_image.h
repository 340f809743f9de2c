// A drawn page's pixels, read at points from its top left corner: the image in a PNG file,
// the colour and the darkness at a point, and the ink in an area.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

namespace zorix::testing {

struct SurfaceDelete {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Image = std::unique_ptr<cairo_surface_t, SurfaceDelete>;

// A rectangle on a page, in points from its top left corner.
struct Area {
    double x, y, width, height;
};

// How dark the image is at a point given in points, from 0 (white) to 1 (black).
double darkness(cairo_surface_t* image, double dpi, double x, double y);
// The ink in `area`: the darkness of its pixels, added up.
double ink(cairo_surface_t* image, double dpi, Area area);
// The image in a PNG file; nothing when it cannot be read.
Image read_png(const std::string& path);
// The colour there, as 0xRRGGBB.
std::uint32_t colour_at(cairo_surface_t* image, double dpi, double x, double y);

} // namespace zorix::testing
