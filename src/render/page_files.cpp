/*
 * Turns printed pages into finished bytes held in memory: a run of sheets as one PDF, or a single
 * sheet as a raster or a PNG. Either way the pages are first arranged as forms on the stock, and
 * the painter draws them through a cairo context. The PDF streams into a string through a
 * callback, while a raster's pixels are read back and handed to libpng row by row. A failure that
 * cairo or libpng reports comes back as an empty string or a null surface, so partial output is
 * dropped.
 */
#include "render/page_files.h"

#include <cairo-pdf.h>
#include <png.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace zorix::render {

namespace {

// No exception may pass through cairo's or libpng's C code: running out of memory is their
// failure status.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    try {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        // cairo carries this status over to the surface, where pdf_of finds it after finishing and
        // discards the bytes.
        return CAIRO_STATUS_NO_MEMORY;
    }
    return CAIRO_STATUS_SUCCESS;
}

struct SurfaceDelete {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDelete>;

void append_png(png_structp png, png_bytep data, png_size_t length) {
    bool appended = true;
    try {
        static_cast<std::string*>(png_get_io_ptr(png))
            ->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    // png_error does not return but jumps to the setjmp in write_png. It waits until the catch
    // block has ended, because a jump out of the block would skip the exception's clean-up.
    if (!appended) png_error(png, "out of memory");
}

// Whether every pixel is a grey: then one byte a pixel says all (plain stock, black ink).
bool all_grey(const unsigned char* pixels, int width, int height, int stride) {
    // Stops at the first coloured pixel: 0x808080 is grey, 0x808081 is not, as its green differs
    // from its blue. The unused top byte is not compared.
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(pixels + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = row[x];
            const std::uint32_t blue = pixel & 0xFF;
            if (((pixel >> 8) & 0xFF) != blue || ((pixel >> 16) & 0xFF) != blue) return false;
        }
    }
    return true;
}

// A borrowed view: the surface owns the pixels and must outlive it.
struct Pixels {
    unsigned char* data;
    int width, height, stride;
    bool grey;
};

// libpng's errors come back through longjmp: nothing here may need a destructor.
bool write_png(const Pixels& pixels, double dpi, std::string* bytes, unsigned char* grey_row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Reached a second time when a later libpng call fails. png and info are set before setjmp and
    // not changed after it, so they still hold their values then; either may be null here.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, bytes, append_png, nullptr);
    png_set_compression_level(png, 1);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_IHDR(png, info, png_uint_32(pixels.width), png_uint_32(pixels.height), 8,
                 pixels.grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // PNG states resolution in whole pixels per metre: 150 dpi is 5905.5, stored as 5906.
    const auto per_metre = png_uint_32(std::lround(dpi / 0.0254));
    png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // cairo keeps a pixel as one native-endian word of an unused byte, red, green and blue.
    if (!pixels.grey) {
        // In memory the word runs blue, green, red, unused on a little-endian machine, and unused,
        // red, green, blue on a big-endian one.
        if constexpr (std::endian::native == std::endian::little) {
            png_set_filler(png, 0, PNG_FILLER_AFTER);
            png_set_bgr(png);
        } else {
            png_set_filler(png, 0, PNG_FILLER_BEFORE);
        }
    }
    for (int y = 0; y < pixels.height; ++y) {
        unsigned char* row = pixels.data + std::ptrdiff_t(y) * pixels.stride;
        if (pixels.grey) {
            const auto* words = reinterpret_cast<const std::uint32_t*>(row);
            for (int x = 0; x < pixels.width; ++x)
                grey_row[x] = static_cast<unsigned char>(words[x] & 0xFF);
            row = grey_row;
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The page's pixels as a PNG: the fastest deflate level, without filters, which the page's
// large even areas compress well enough.
std::string encode_png(cairo_surface_t* image, double dpi) {
    // cairo may still hold drawing back; its pixels may be read directly only after a flush.
    cairo_surface_flush(image);
    Pixels pixels{cairo_image_surface_get_data(image), cairo_image_surface_get_width(image),
                  cairo_image_surface_get_height(image), cairo_image_surface_get_stride(image),
                  false};
    if (!pixels.data) return {};
    pixels.grey = all_grey(pixels.data, pixels.width, pixels.height, pixels.stride);
    std::string bytes;
    // Allocated here, not in write_png, where a jump would skip its destructor and leak it.
    std::vector<unsigned char> grey_row(std::size_t(pixels.width));
    if (!write_png(pixels, dpi, &bytes, grey_row.data())) return {};
    return bytes;
}

} // namespace

// Draws the sheets from `first` up to but not including `end`, a PDF page each. The forms are made
// from all the pages, so sheet numbers count from the start of the whole run.
std::string pdf_of(const PagePainter& painter, std::span<const paper::Page> pages,
                   std::size_t first, std::size_t end, StockDrawing stock) {
    const paper::FormsOnStock forms(pages, painter.layout().geometry);
    std::string bytes;
    // Declared after `bytes`, so destroyed before it: the stream never outlives the string it
    // appends to.
    const Surface surface{cairo_pdf_surface_create_for_stream(
        append, &bytes, painter.width(forms, first, stock), painter.height())};
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, "ZORIX labels");
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "zorix-render");
    cairo_t* cr = cairo_create(surface.get());
    // A context that failed draws nothing more: the rest would be blank pages.
    for (std::size_t sheet = first; sheet < end && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
         ++sheet) {
        // Sheets may differ in width, and a page's size must be set before anything is drawn on
        // it.
        cairo_pdf_surface_set_size(surface.get(), painter.width(forms, sheet, stock),
                                   painter.height());
        painter.paint(cr, forms, sheet, stock);
        cairo_show_page(cr);
    }
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    // Finishing writes the rest of the PDF into `bytes`, so it comes before both the last status
    // check and the return.
    cairo_surface_finish(surface.get());
    if (drawn != CAIRO_STATUS_SUCCESS ||
        cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return {};
    return bytes;
}

// The caller owns the surface returned and must destroy it; null means that drawing failed.
cairo_surface_t* raster_of(const PagePainter& painter, std::span<const paper::Page> pages,
                           std::size_t index, double dpi) {
    const paper::FormsOnStock forms(pages, painter.layout().geometry);
    // Pixels per point: at 150 dpi, 150 / 72, so a width of 612 points becomes 1275 pixels.
    const double scale = dpi / points_per_inch;
    const int width = int(std::lround(painter.width(forms, index) * scale));
    const int height = int(std::lround(painter.height() * scale));
    Surface image{cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)};
    cairo_t* cr = cairo_create(image.get());
    cairo_scale(cr, scale, scale);
    painter.paint(cr, forms, index);
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    if (drawn != CAIRO_STATUS_SUCCESS || cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return image.release();
}

std::string png_of(const PagePainter& painter, std::span<const paper::Page> pages,
                   std::size_t index, double dpi) {
    const Surface image{raster_of(painter, pages, index, dpi)};
    if (!image) return {};
    return encode_png(image.get(), dpi);
}

} // namespace zorix::render
