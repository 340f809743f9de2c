// The virtual printer with its outputs: printer bytes in, the printed pages drawn into a
// PDF, into PNG images, or into one PDF a job.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "paper/dot_matrix_printer.h"
#include "render/output_file.h"
#include "render/page_painter.h"

namespace zorix::render {

class Renderer {
  public:
    // `font` must outlive the renderer.
    Renderer(const DotFont& font, const paper::Stock& stock) : painter_(font, stock) {}

    void print(std::string_view bytes) { printer_.print(bytes); }
    const std::vector<paper::Page>& pages() const { return printer_.pages(); }
    const PagePainter& painter() const { return painter_; }

    // Everything printed so far, from the first page to the last that shows a mark (at
    // least one page), as one PDF that replaces `path`.
    FileResult write_pdf(const std::string& path) const;
    // The same pages as PNG images at 150 dpi, page N as `png_page_path(path, N)`. A page
    // that looks as it did at the last call is not written again. The first call removes
    // the pages of an earlier run beyond this run's last.
    FileResult write_pngs(const std::string& path);
    // The pages printed on since the last job, as one PDF of the marks alone (the paper it is
    // printed on has its own strips and labels); empty when the job left no mark, nothing
    // when cairo failed. The next job starts at the top of the next form, as after a form
    // feed.
    std::optional<std::string> job_pdf();

  private:
    // One past the last page that shows a mark, from page `first`; it may be the page
    // after the last, onto which the last form runs.
    std::size_t marked_end(std::size_t first) const;
    std::size_t characters_on(std::size_t index) const;

    paper::DotMatrixPrinter printer_;
    PagePainter painter_;
    // The characters of each page at the last write_pngs.
    std::vector<std::size_t> written_;
    std::size_t job_first_page_ = 0;
};

// "labels.png" gives "labels-1.png", "labels-2.png", ...; a name without ".png" gets it.
std::string png_page_path(const std::string& path, std::size_t number);
// Removes the files named as pages of `path` beyond page `last`; what else has such a name
// (a FIFO, a link, a folder) stays.
FileResult remove_pages_after(const std::string& path, std::size_t last);

} // namespace zorix::render
