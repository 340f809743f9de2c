#include "render/renderer.h"

#include <algorithm>

#include "paper/fit_check.h"
#include "render/page_files.h"

namespace zorix::render {

namespace {
constexpr std::string_view png_extension = ".png";
constexpr std::string_view form_feed = "\f";
} // namespace

std::string png_page_path(const std::string& path, std::size_t number) {
    const std::string_view name(path);
    const std::string_view stem =
        name.ends_with(png_extension) ? name.substr(0, name.size() - png_extension.size()) : name;
    return std::string(stem) + "-" + std::to_string(number) + std::string(png_extension);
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
    written_.resize(std::max(written_.size(), sheets));
    for (std::size_t sheet = 0; sheet < sheets; ++sheet) {
        const SheetContent content = content_of(forms, sheet);
        if (written_[sheet] == content) continue;
        const std::string png = this->png(sheet);
        if (png.empty()) return {EIO, "cairo could not make the PNG image"};
        if (FileResult result = replace_file(png_page_path(path, sheet + 1), png); !result)
            return result;
        written_[sheet] = content;
    }
    return {};
}

std::string Renderer::job_pdf() {
    const paper::FormsOnStock job = forms_from(job_first_page_);
    const bool marked =
        std::any_of(job.forms().begin(), job.forms().end(), [](const paper::Page& form) {
            return !form.characters.empty() || !form.columns.empty();
        });
    std::string pdf;
    if (marked) {
        // A job goes to real paper, which has its own strips and labels.
        pdf = pdf_of(painter_, job.forms(), 0, job.sheets(), StockDrawing::Left);
        if (painter_.layout().labels) outside_in_jobs_ += paper::lines_outside(job).size();
        printer_.print(form_feed);
    }
    job_first_page_ = pages().size() - 1;
    return pdf;
}

std::size_t Renderer::lines_outside_labels() const {
    if (!painter_.layout().labels) return 0;
    return outside_in_jobs_ + paper::lines_outside(forms_from(job_first_page_)).size();
}

} // namespace zorix::render
