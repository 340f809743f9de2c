// The virtual printer with its outputs: printer bytes in, the printed pages drawn into a
// PDF, into PNG images, or into one PDF a job.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "paper/character_table.h"
#include "paper/dot_matrix_printer.h"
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
    // `font` must outlive the renderer.
    Renderer(const DotFont& font, const paper::Stock& stock, const RenderSettings& settings = {})
        : printer_(settings.table), painter_(font, stock), png_dpi_(settings.png_dpi) {}

    void print(std::string_view bytes) { printer_.print(bytes); }
    const std::vector<paper::Page>& pages() const { return printer_.pages(); }
    const PagePainter& painter() const { return painter_; }

    // Everything printed so far, from the first page to the last that shows a mark (at
    // least one page), as one PDF that replaces `path`.
    FileResult write_pdf(const std::string& path) const;
    // The same pages as PNG images at the settings' resolution, page N as
    // `png_page_path(path, N)`. A page that looks as it did at the last call is not written
    // again.
    FileResult write_pngs(const std::string& path);
    // The pages printed on since the last job, as one PDF of the marks alone (the paper it is
    // printed on has its own strips and labels); empty when the job left no mark. The next
    // job starts at the top of the next form, as after a form feed.
    std::string job_pdf();

  private:
    // One past the last page that shows a mark, from page `first`; it may be the page
    // after the last, onto which the last form runs.
    std::size_t marked_end(std::size_t first) const;
    std::size_t characters_on(std::size_t index) const;

    paper::DotMatrixPrinter printer_;
    PagePainter painter_;
    double png_dpi_;
    // The characters of each page at the last write_pngs.
    std::vector<std::size_t> written_;
    std::size_t job_first_page_ = 0;
};

// "labels.png" gives "labels-1.png", "labels-2.png", ...; a name without ".png" gets it.
std::string png_page_path(const std::string& path, std::size_t number);

} // namespace zorix::render
