// The pages as the contents of files: a PDF of a run of pages, a PNG image of one page.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "render/page_painter.h"

namespace zorix::render {

inline constexpr double png_dpi = 150;

// Sheets [first, end) of the stock with what `pages` (the printer's forms) put on them, as
// one PDF, each page the size of its sheet at 1:1. Empty when cairo fails, at any step of
// the drawing.
std::string pdf_of(const PagePainter& painter, std::span<const paper::Page> pages,
                   std::size_t first, std::size_t end, StockDrawing stock = StockDrawing::Shown);

// Sheet `index` as a PNG image at `dpi` dots an inch. Empty when cairo or libpng fails.
std::string png_of(const PagePainter& painter, std::span<const paper::Page> pages,
                   std::size_t index, double dpi = png_dpi);

// Sheet `index` drawn into an image surface of `dpi` dots an inch, for the PNG and for tests;
// null when cairo failed.
cairo_surface_t* raster_of(const PagePainter& painter, std::span<const paper::Page> pages,
                           std::size_t index, double dpi);

} // namespace zorix::render
