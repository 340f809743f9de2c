// The virtual printer with its outputs: printer bytes in, the printed pages drawn into a
// PDF, into PNG images, or into one PDF a job.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "paper/character_table.h"
#include "paper/dot_matrix_printer.h"
#include "paper/stock_geometry.h"
#include "render/output_file.h"
#include "render/page_files.h"
#include "render/page_painter.h"

namespace zorix::render {

// How the printer is set up and how its pages are drawn, beside the stock.
struct RenderSettings {
    paper::CharacterTable table = paper::CharacterTable::Graphics; // at power-on and ESC @
    double png_dpi = render::png_dpi;
};

class Renderer {
  public:
    explicit Renderer(const paper::Stock& stock, const RenderSettings& settings = {})
        : printer_(settings.table), painter_(stock), png_dpi_(settings.png_dpi) {}

    void print(std::string_view bytes) { printer_.print(bytes); }
    const std::vector<paper::Page>& pages() const { return printer_.pages(); }
    const PagePainter& painter() const { return painter_; }

    // How many of the stock's sheets there are, from the first to the last that shows a mark:
    // at least one.
    std::size_t sheets() const;
    // Those sheets as one PDF, or sheet `sheet` as a PNG image at the settings' resolution;
    // empty when cairo fails.
    std::string pdf() const;
    std::string png(std::size_t sheet) const;
    // The PDF, replacing `path`.
    FileResult write_pdf(const std::string& path) const;
    // The same sheets as PNG images at the settings' resolution, sheet N as
    // `png_page_path(path, N)`. A sheet that looks as it did at the last call is not written
    // again. The first call removes the pages of an earlier run beyond this run's last.
    FileResult write_pngs(const std::string& path);
    // What was printed since the last job, as one PDF of the marks alone (the paper it is
    // printed on has its own strips and labels), from the top of a sheet; empty when the job
    // left no mark, nothing when cairo failed. The next job starts at the top of the next
    // form, as after a form feed.
    std::optional<std::string> job_pdf();
    // How many printed lines have fallen outside their labels; none on plain stock. Each
    // job's PDF counts from the top of its own sheet.
    std::size_t lines_outside_labels() const;

  private:
    // The forms from `first` on, laid along the stock from its top.
    paper::FormsOnStock forms_from(std::size_t first) const;

    paper::DotMatrixPrinter printer_;
    PagePainter painter_;
    double png_dpi_;
    // What could show on a sheet: the forms that reach it and how many marks they hold.
    struct SheetContent {
        std::size_t first = 0, end = 0, marks = 0;
        friend bool operator==(const SheetContent&, const SheetContent&) = default;
    };
    SheetContent content_of(const paper::FormsOnStock& forms, std::size_t sheet) const;
    // Each sheet's content at the last write_pngs.
    std::vector<std::optional<SheetContent>> written_;
    std::size_t job_first_page_ = 0;
    std::size_t outside_in_jobs_ = 0;
};

// "labels.png" gives "labels-1.png", "labels-2.png", ...; a name without ".png" gets it.
std::string png_page_path(const std::string& path, std::size_t number);
// Removes the files named as pages of `path` beyond page `last`; what else has such a name
// (a FIFO, a link, a folder) stays.
FileResult remove_pages_after(const std::string& path, std::size_t last);

} // namespace zorix::render
