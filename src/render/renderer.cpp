#include "render/renderer.h"

#include <algorithm>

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

std::size_t Renderer::marked_end(std::size_t first) const {
    std::size_t end = first;
    // The page after the last one shows the end of the last form, if it runs on.
    for (std::size_t index = first; index <= pages().size(); ++index)
        if (painter_.shows_marks(pages(), index)) end = index + 1;
    return end;
}

FileResult Renderer::write_pdf(const std::string& path) const {
    const std::size_t end = std::max<std::size_t>(marked_end(0), 1);
    const std::string pdf = pdf_of(painter_, pages(), 0, end);
    if (pdf.empty()) return {EIO, "cairo could not make the PDF"};
    return replace_file(path, pdf);
}

FileResult Renderer::write_pngs(const std::string& path) {
    const std::size_t end = std::max<std::size_t>(marked_end(0), 1);
    written_.resize(std::max(written_.size(), end), std::size_t(-1));
    for (std::size_t index = 0; index < end; ++index) {
        // A page also shows the end of the form before it.
        const bool changed =
            written_[index] != pages()[index].characters.size() ||
            (index > 0 && written_[index - 1] != pages()[index - 1].characters.size());
        if (!changed) continue;
        const std::string png = png_of(painter_, pages(), index, png_dpi_);
        if (png.empty()) return {EIO, "cairo could not make the PNG image"};
        if (FileResult result = replace_file(png_page_path(path, index + 1), png); !result)
            return result;
    }
    for (std::size_t index = 0; index < end; ++index)
        written_[index] = characters_on(index);
    return {};
}

std::size_t Renderer::characters_on(std::size_t index) const {
    return index < pages().size() ? pages()[index].characters.size() : 0;
}

std::string Renderer::job_pdf() {
    const std::size_t first = job_first_page_;
    const std::size_t end = marked_end(first);
    // A job goes to real paper, which has its own strips and labels.
    std::string pdf =
        end > first ? pdf_of(painter_, pages(), first, end, StockDrawing::Left) : std::string();
    if (end > first) printer_.print(form_feed);
    job_first_page_ = pages().size() - 1;
    return pdf;
}

} // namespace zorix::render
