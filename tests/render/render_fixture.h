// What the render tests share: pages printed from bytes, and a page's pixels.
#pragma once

#include <string_view>
#include <vector>

#include "paper/dot_matrix_printer.h"
#include "paper/stock.h"
#include "support/command_output.h"
#include "support/page_image.h"
#include "support/temporary_folder.h"

namespace zorix::render {

paper::Stock stock_of(std::string_view setting);
std::vector<paper::Page> printed_pages(std::string_view bytes);

using testing::Area;
using testing::colour_at;
using testing::darkness;
using testing::Image;
using testing::ink;
using testing::output_of;
using testing::read_file;
using testing::read_png;
using testing::TemporaryFolder;

} // namespace zorix::render
