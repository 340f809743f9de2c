// The renderer's cost: 1,000 standard labels, as the printer gets them from a standard label
// job, interpreted and drawn to a PDF, and their pages drawn to PNG images at 150 dpi.
// Counters: labels a second and bytes a printed character for the PDF, and the ink of its
// first page as poppler draws it at 150 dpi beside the PNG's (a small PDF that draws wrong
// is no gain); pages a second and bytes a page for the PNG images. All on one core. And
// what the program itself waits for when a job of 1,000 or 10,000 labels ends with pdf::
// the flush before the next key wait hands the job to zorix-render and waits until the PDF
// is written.
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_targets.h"
#include "paper/dot_matrix_printer.h"
#include "ports/render_printer_port.h"
#include "render/page_files.h"
#include "render/renderer.h"

namespace zorix::render {
namespace {

constexpr int label_count = 1'000;
constexpr int lines_per_label = 8;

// Eight lines of a label and the two empty lines after it, each with CR LF.
std::string label_bytes(int count = label_count) {
    std::string bytes;
    for (int label = 1; label <= count; ++label) {
        for (int line = 1; line <= lines_per_label; ++line) {
            char text[64];
            std::snprintf(text, sizeof text, "Label %04d, line %d: ZORIX text\r\n", label, line);
            bytes += text;
        }
        bytes += "\r\n\r\n";
    }
    return bytes;
}

const DotFont& font() {
    static const DotFont loaded;
    return loaded;
}

std::size_t printed_characters(const std::vector<paper::Page>& pages) {
    std::size_t count = 0;
    for (const paper::Page& page : pages)
        count += page.characters.size();
    return count;
}

struct SurfaceDelete {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Image = std::unique_ptr<cairo_surface_t, SurfaceDelete>;

// The ink between the tractor strips and the perforations: the darkness of the pixels,
// added up.
double ink_on_the_paper(cairo_surface_t* image, double page_width, double page_height) {
    cairo_surface_flush(image);
    const double scale = double(cairo_image_surface_get_width(image)) / page_width;
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const double margin = 0.5 * points_per_inch + 4;
    double sum = 0;
    for (int row = int(4 * scale); row < int((page_height - 4) * scale); ++row)
        for (int column = int(margin * scale); column < int((page_width - margin) * scale);
             ++column) {
            const std::uint32_t rgb =
                *reinterpret_cast<const std::uint32_t*>(data + row * stride + column * 4);
            sum += 1 - ((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF)) / (3 * 255.0);
        }
    return sum;
}

// Page 1 of `pdf` as poppler draws it at 150 dpi, beside the PNG of the same page: the ratio
// of their ink on the paper. Not a number when poppler (poppler-utils) is missing.
double pdf_ink_to_png(const Renderer& renderer, const std::string& pdf) {
    char folder[] = "/tmp/zorix-render-ink-XXXXXX";
    if (!::mkdtemp(folder)) return std::nan("");
    const std::string file = std::string(folder) + "/labels.pdf";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    const bool saved = out && std::fwrite(pdf.data(), 1, pdf.size(), out) == pdf.size();
    if (out) std::fclose(out);
    const std::string stem = std::string(folder) + "/page";
    const std::string command =
        "pdftoppm -gray -png -singlefile -r 150 -f 1 -l 1 '" + file + "' '" + stem + "'";
    const Image drawn(saved && std::system(command.c_str()) == 0
                          ? cairo_image_surface_create_from_png((stem + ".png").c_str())
                          : nullptr);
    std::filesystem::remove_all(folder);
    if (!drawn || cairo_surface_status(drawn.get()) != CAIRO_STATUS_SUCCESS) return std::nan("");
    const auto& pages = renderer.pages();
    const Image picture(raster_of(renderer.painter(), pages, 0, png_dpi));
    const double width = renderer.painter().width(), height = PagePainter::height(pages, 0);
    return ink_on_the_paper(drawn.get(), width, height) /
           ink_on_the_paper(picture.get(), width, height);
}

void BM_LabelsToPdf(benchmark::State& state) {
    const std::string bytes = label_bytes();
    std::size_t size = 0, characters = 0;
    std::string last;
    for (auto _ : state) {
        Renderer renderer(font(), paper::Stock{});
        renderer.print(bytes);
        const auto& pages = renderer.pages();
        std::string pdf = pdf_of(renderer.painter(), pages, 0, pages.size());
        benchmark::DoNotOptimize(pdf.data());
        size = pdf.size();
        characters = printed_characters(pages);
        last = std::move(pdf);
    }
    Renderer renderer(font(), paper::Stock{});
    renderer.print(bytes);
    state.counters["pdf_ink_to_png"] = pdf_ink_to_png(renderer, last);
    state.counters["labels_per_second"] =
        benchmark::Counter(double(label_count), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pdf_bytes"] = double(size);
    state.counters["bytes_per_character"] = double(size) / double(characters);
}
BENCHMARK(BM_LabelsToPdf)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_LabelPagesToPng(benchmark::State& state) {
    Renderer renderer(font(), paper::Stock{});
    renderer.print(label_bytes());
    const auto& pages = renderer.pages();
    std::size_t index = 0, size = 0;
    for (auto _ : state) {
        const std::string png = png_of(renderer.painter(), pages, index);
        benchmark::DoNotOptimize(png.data());
        size += png.size();
        index = (index + 1) % (pages.size() - 1);
    }
    state.counters["pages_per_second"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["png_bytes_per_page"] = double(size) / double(state.iterations());
    state.counters["pages"] = double(pages.size());
}
BENCHMARK(BM_LabelPagesToPng)->Unit(benchmark::kMillisecond)->MinTime(2);

// A run's first job of N labels through the pdf: printer: the time from the flush before the
// next key wait until the file is complete, when the key wait begins. Starting the renderer
// and printing the job are not counted.
void BM_KeyWaitAfterAPdfJob(benchmark::State& state) {
    const int labels = int(state.range(0));
    const std::string bytes = label_bytes(labels);
    char folder[] = "/tmp/zorix-render-bench-XXXXXX";
    if (!::mkdtemp(folder)) return state.SkipWithError("no temporary folder");
    const std::string pdf = std::string(folder) + "/labels.pdf";
    double wait_ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RenderPrinterPort port("pdf:" + pdf, RenderTarget::Pdf, pdf, {}, ZORIX_RENDER_BINARY);
        if (port.open()) return state.SkipWithError("zorix-render did not start");
        for (const char byte : bytes)
            port.write_byte(std::uint8_t(byte));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (port.flush()) return state.SkipWithError("the PDF was not written");
        wait_ms +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        state.PauseTiming();
        port.finish(ProgramEnding::Normal);
        port.close();
        state.ResumeTiming();
    }
    state.counters["wait_ms"] = wait_ms / double(state.iterations());
    state.counters["labels_per_second"] =
        double(labels) * double(state.iterations()) / (wait_ms / 1000);
    state.counters["pdf_bytes"] = double(std::filesystem::file_size(pdf));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KeyWaitAfterAPdfJob)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
} // namespace zorix::render

namespace zorix {
constexpr bench::Target targets[] = {
    {"BM_LabelsToPdf", "labels_per_second", bench::Bound::AtLeast, 1'000},
    {"BM_LabelsToPdf", "bytes_per_character", bench::Bound::AtMost, 25},
    {"BM_LabelsToPdf", "pdf_ink_to_png", bench::Bound::AtLeast, 0.6},
    {"BM_LabelsToPdf", "pdf_ink_to_png", bench::Bound::AtMost, 1.4},
    {"BM_LabelPagesToPng", "pages_per_second", bench::Bound::AtLeast, 20},
};
} // namespace zorix

int main(int argc, char** argv) {
    return zorix::bench::run_and_check(argc, argv, zorix::targets);
}
