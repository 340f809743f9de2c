#include "render/renderer.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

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
    const fs::path folder = first.has_parent_path() ? first.parent_path() : fs::path(".");
    const std::string name = first.filename();
    // "labels-" of "labels-1.png".
    const std::string stem = name.substr(0, name.size() - 1 - png_extension.size());
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string page = entry->path().filename();
        if (!page.starts_with(stem) || !page.ends_with(png_extension)) continue;
        const std::string_view digits = std::string_view(page).substr(
            stem.size(), page.size() - stem.size() - png_extension.size());
        std::size_t number = 0;
        const auto [rest, parsed] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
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
    const bool first_write = written_.empty();
    written_.resize(std::max(written_.size(), end), std::size_t(-1));
    for (std::size_t index = 0; index < end; ++index) {
        // A page also shows the end of the form before it.
        const bool changed =
            written_[index] != pages()[index].characters.size() ||
            (index > 0 && written_[index - 1] != pages()[index - 1].characters.size());
        if (!changed) continue;
        const std::string png = png_of(painter_, pages(), index);
        if (png.empty()) return {EIO, "cairo could not make the PNG image"};
        if (FileResult result = replace_file(png_page_path(path, index + 1), png); !result)
            return result;
    }
    for (std::size_t index = 0; index < end; ++index)
        written_[index] = characters_on(index);
    // The pictures are this run's: an earlier, longer run's last pages go.
    if (first_write) return remove_pages_after(path, end);
    return {};
}

std::size_t Renderer::characters_on(std::size_t index) const {
    return index < pages().size() ? pages()[index].characters.size() : 0;
}

std::optional<std::string> Renderer::job_pdf() {
    const std::size_t first = job_first_page_;
    const std::size_t end = marked_end(first);
    if (end == first) return std::string();
    // A job goes to real paper, which has its own strips and labels.
    std::string pdf = pdf_of(painter_, pages(), first, end, StockDrawing::Left);
    printer_.print(form_feed);
    job_first_page_ = pages().size() - 1;
    if (pdf.empty()) return std::nullopt;
    return pdf;
}

} // namespace zorix::render
