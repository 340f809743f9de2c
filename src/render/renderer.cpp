/*
 * Turns the pages held by the virtual printer into one PDF, a PNG file a sheet, or a PDF a job.
 * forms_from lays the printed forms along the stock, which tells how many sheets there are; pdf_of
 * and png_of draw them, and replace_file puts the result in place. An empty string from drawing
 * means failure and becomes EIO or nullopt. Between calls, written_ remembers what the PNG files
 * show, while job_first_page_ and outside_in_jobs_ divide finished jobs from the current one.
 */
#include "render/renderer.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "paper/fit_check.h"
#include "render/page_files.h"

namespace zorix::render {

namespace {
namespace fs = std::filesystem;
constexpr std::string_view png_extension = ".png";
constexpr std::string_view form_feed = "\f";
} // namespace

std::string png_page_path(const std::string& path, std::size_t number) {
    const std::string_view name(path);
    const std::string_view stem =
        name.ends_with(png_extension) ? name.substr(0, name.size() - png_extension.size()) : name;
    return std::string(stem) + "-" + std::to_string(number) + std::string(png_extension);
}

FileResult remove_pages_after(const std::string& path, std::size_t last) {
    const fs::path first = png_page_path(path, 1);
    // A bare file name has no parent path, and an empty path cannot be opened as a folder.
    const fs::path folder = first.has_parent_path() ? first.parent_path() : fs::path(".");
    const std::string name = first.filename();
    // "labels-" of "labels-1.png".
    const std::string stem = name.substr(0, name.size() - 1 - png_extension.size());
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string page = entry->path().filename();
        if (!page.starts_with(stem) || !page.ends_with(png_extension)) continue;
        // The subtraction cannot wrap: the stem ends in "-", which ".png" does not hold, so the
        // two never overlap. "labels-12.png" leaves "12".
        const std::string_view digits = std::string_view(page).substr(
            stem.size(), page.size() - stem.size() - png_extension.size());
        std::size_t number = 0;
        const auto [rest, parsed] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // Only a number as png_page_path writes it counts: "labels-2x.png" and "labels-02.png"
        // stay. from_chars fails on an empty middle, so front() is not reached for one.
        const bool a_page =
            parsed == std::errc() && rest == digits.data() + digits.size() && digits.front() != '0';
        std::error_code gone; // a page removed meanwhile is no failure
        if (!a_page || number <= last ||
            entry->symlink_status(gone).type() != fs::file_type::regular)
            continue;
        if (!fs::remove(entry->path(), error)) break;
    }
    if (error) return {error.value(), error.message()};
    return {};
}

paper::FormsOnStock Renderer::forms_from(std::size_t first) const {
    return paper::FormsOnStock(std::span(pages()).subspan(first), painter_.layout().geometry);
}

Renderer::SheetContent Renderer::content_of(const paper::FormsOnStock& forms,
                                            std::size_t sheet) const {
    const auto [first, end] = forms.forms_on(sheet);
    SheetContent content{first, end, 0};
    for (std::size_t form = first; form < end; ++form)
        content.marks += pages()[form].characters.size() + pages()[form].columns.size();
    return content;
}

std::size_t Renderer::sheets() const {
    return forms_from(0).sheets();
}

std::string Renderer::pdf() const {
    return pdf_of(painter_, pages(), 0, sheets());
}

std::string Renderer::png(std::size_t sheet) const {
    return png_of(painter_, pages(), sheet, png_dpi_);
}

FileResult Renderer::write_pdf(const std::string& path) const {
    const std::string pdf = this->pdf();
    if (pdf.empty()) return {EIO, "cairo could not make the PDF"};
    return replace_file(path, pdf);
}

FileResult Renderer::write_pngs(const std::string& path) {
    const paper::FormsOnStock forms = forms_from(0);
    const std::size_t sheets = forms.sheets();
    // Must be read before the resize, which leaves an entry for each sheet.
    const bool first_write = written_.empty();
    written_.resize(std::max(written_.size(), sheets));
    for (std::size_t sheet = 0; sheet < sheets; ++sheet) {
        const SheetContent content = content_of(forms, sheet);
        // A sheet not yet written holds nullopt, which equals no content, so it is drawn even when
        // blank.
        if (written_[sheet] == content) continue;
        const std::string png = this->png(sheet);
        if (png.empty()) return {EIO, "cairo could not make the PNG image"};
        if (FileResult result = replace_file(png_page_path(path, sheet + 1), png); !result)
            return result;
        // Noted only once the file is in place, so a sheet that failed is tried again at the next
        // call.
        written_[sheet] = content;
    }
    // The pictures are this run's: an earlier, longer run's last pages go.
    if (first_write) return remove_pages_after(path, sheets);
    return {};
}

std::optional<std::string> Renderer::job_pdf() {
    const paper::FormsOnStock job = forms_from(job_first_page_);
    const bool marked =
        std::any_of(job.forms().begin(), job.forms().end(), [](const paper::Page& form) {
            return !form.characters.empty() || !form.columns.empty();
        });
    std::string pdf;
    if (marked) {
        // A job goes to real paper, which has its own strips and labels.
        pdf = pdf_of(painter_, job.forms(), 0, job.sheets(), StockDrawing::Left);
        if (painter_.layout().geometry.labels) outside_in_jobs_ += paper::lines_outside(job).size();
        // Comes after the drawing and the count, since `job` was built from a span into pages(),
        // which printing may change.
        printer_.print(form_feed);
    }
    // The last page opens the next job: with 4 pages now, that is index 3. This moves on even when
    // cairo failed.
    job_first_page_ = pages().size() - 1;
    if (marked && pdf.empty()) return std::nullopt;
    return pdf;
}

std::size_t Renderer::lines_outside_labels() const {
    if (!painter_.layout().geometry.labels) return 0;
    // Finished jobs are in the sum already; only the forms since the last job are counted afresh,
    // so no line counts twice.
    return outside_in_jobs_ + paper::lines_outside(forms_from(job_first_page_)).size();
}

} // namespace zorix::render
