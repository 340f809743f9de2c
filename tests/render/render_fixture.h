// What the render tests share: pages printed from bytes, and a page's pixels.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "paper/dot_matrix_printer.h"
#include "paper/stock.h"
#include "support/command_output.h"
#include "support/temporary_folder.h"

namespace zorix::render {

paper::Stock stock_of(std::string_view setting);
std::vector<paper::Page> printed_pages(std::string_view bytes);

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

using testing::output_of;
using testing::read_file;
using testing::TemporaryFolder;

} // namespace zorix::render
