// The renderer's cost: 1,000 standard labels, as the printer gets them from a standard label
// job, interpreted and drawn to a PDF, and their pages drawn to PNG images at 150 dpi.
// Counters: labels a second and bytes a printed character for the PDF, and the ink of its
// first page as poppler draws it at 150 dpi beside the PNG's (a small PDF that draws wrong
// is no gain); pages a second and bytes a page for the PNG images. Beside them a capture of
// two pages of graphics, one at 60 dots an inch and one at 240, 8 inches by 10 each:
// interpreted and drawn to a PDF (pages a second, each page's bytes in a PDF of its own),
// and each page to a PNG image at 150 dpi. All on one core. And what the program itself
// waits for when a job of 1,000 or 10,000 labels ends with pdf:: the flush before the next
// key wait hands the job to zorix-render and waits until the PDF is written.
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_targets.h"
#include "paper/dot_matrix_printer.h"
#include "ports/render_printer_port.h"
#include "render/page_files.h"
#include "render/renderer.h"
#include "support/page_image.h"
#include "support/temporary_folder.h"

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

std::size_t printed_characters(const std::vector<paper::Page>& pages) {
    std::size_t count = 0;
    for (const paper::Page& page : pages)
        count += page.characters.size();
    return count;
}

// Page 1 of `pdf` as poppler draws it at 150 dpi, beside the PNG of the same page: the ratio
// of their ink between the tractor strips and the perforations. Not a number when poppler
// (poppler-utils) is missing.
double pdf_ink_to_png(const Renderer& renderer, const std::string& pdf) {
    const testing::TemporaryFolder folder;
    const std::string file = folder.path("labels.pdf");
    const bool saved = bool(std::ofstream(file, std::ios::binary) << pdf);
    const std::string stem = folder.path("page");
    const std::string command = "pdftoppm -gray -png -singlefile -r " +
                                std::to_string(int(png_dpi)) + " -f 1 -l 1 '" + file + "' '" +
                                stem + "'";
    const testing::Image drawn =
        saved && std::system(command.c_str()) == 0 ? testing::read_png(stem + ".png") : nullptr;
    if (!drawn) return std::nan("");
    const auto& pages = renderer.pages();
    const testing::Image picture(raster_of(renderer.painter(), pages, 0, png_dpi));
    const paper::FormsOnStock forms(pages, renderer.painter().layout().geometry);
    const double width = renderer.painter().width(forms, 0), height = renderer.painter().height();
    const double margin = 0.5 * points_per_inch + 4;
    const testing::Area paper{margin, 4, width - 2 * margin, height - 8};
    return testing::ink(drawn.get(), png_dpi, paper) / testing::ink(picture.get(), png_dpi, paper);
}

void BM_LabelsToPdf(benchmark::State& state) {
    const std::string bytes = label_bytes();
    std::size_t size = 0, characters = 0;
    std::string last;
    for (auto _ : state) {
        Renderer renderer(paper::Stock{});
        renderer.print(bytes);
        const auto& pages = renderer.pages();
        std::string pdf = pdf_of(renderer.painter(), pages, 0, pages.size());
        benchmark::DoNotOptimize(pdf.data());
        size = pdf.size();
        characters = printed_characters(pages);
        last = std::move(pdf);
    }
    Renderer renderer(paper::Stock{});
    renderer.print(bytes);
    state.counters["pdf_ink_to_png"] = pdf_ink_to_png(renderer, last);
    state.counters["labels_per_second"] =
        benchmark::Counter(double(label_count), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pdf_bytes"] = double(size);
    state.counters["pdf_bytes_per_page"] = double(size) / double(renderer.sheets());
    state.counters["bytes_per_character"] = double(size) / double(characters);
}
BENCHMARK(BM_LabelsToPdf)->Unit(benchmark::kMillisecond)->MinTime(2);

struct Density {
    const char* command;
    int dpi;
};
constexpr std::array<Density, 2> graphics_densities{{{"\x1bK", 60}, {"\x1bZ", 240}}};
constexpr int graphics_lines = 90; // of 8 pins, 8/72 inch apart: 10 inches

// A page of graphics: a picture of soft rings, dithered, so that the columns vary as those
// of a photograph do; then a form feed.
std::string graphics_page(const Density& density) {
    constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const int columns = 8 * density.dpi;
    std::string bytes = "\x1b"
                        "3\x18";
    for (int line = 0; line < graphics_lines; ++line) {
        bytes += density.command;
        bytes += char(columns % 256);
        bytes += char(columns / 256);
        for (int column = 0; column < columns; ++column) {
            unsigned byte = 0;
            for (int pin = 0; pin < 8; ++pin) {
                const double x = (column + 0.5) / density.dpi - 4;
                const double y = (line * 8 + pin + 0.5) / 72 - 5;
                const double shade = 0.5 + 0.5 * std::cos(6 * std::hypot(x, y));
                if (shade > (bayer[column % 4][pin % 4] + 0.5) / 16) byte |= 0x80u >> pin;
            }
            bytes += char(byte);
        }
        bytes += "\r\n";
    }
    return bytes + "\f";
}

std::string graphics_capture() {
    std::string bytes;
    for (const Density& density : graphics_densities)
        bytes += graphics_page(density);
    return bytes;
}

void BM_GraphicsToPdf(benchmark::State& state) {
    const std::string bytes = graphics_capture();
    std::size_t size = 0;
    for (auto _ : state) {
        Renderer renderer(paper::Stock{});
        renderer.print(bytes);
        const std::string pdf = renderer.pdf();
        benchmark::DoNotOptimize(pdf.data());
        size = pdf.size();
    }
    Renderer renderer(paper::Stock{});
    renderer.print(bytes);
    state.counters["pages_per_second"] = benchmark::Counter(
        double(graphics_densities.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pdf_bytes"] = double(size);
    for (std::size_t page = 0; page < graphics_densities.size(); ++page)
        state.counters["pdf_bytes_" + std::to_string(graphics_densities[page].dpi) + "_dpi_page"] =
            double(pdf_of(renderer.painter(), renderer.pages(), page, page + 1).size());
}
BENCHMARK(BM_GraphicsToPdf)->Unit(benchmark::kMillisecond)->MinTime(2);

// The page of graphics at the density of the argument.
void BM_GraphicsPageToPng(benchmark::State& state) {
    Renderer renderer(paper::Stock{});
    renderer.print(graphics_capture());
    const auto page = std::size_t(state.range(0));
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string png = renderer.png(page);
        benchmark::DoNotOptimize(png.data());
        size = png.size();
    }
    state.SetLabel(std::to_string(graphics_densities[page].dpi) + " dpi");
    state.counters["pages_per_second"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["png_bytes"] = double(size);
}
BENCHMARK(BM_GraphicsPageToPng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_LabelPagesToPng(benchmark::State& state) {
    Renderer renderer(paper::Stock{});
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
    const testing::TemporaryFolder folder;
    const std::string pdf = folder.path("labels.pdf");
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
    // A page of graphics as dots: drawn in a tenth of a second, and in a PDF no larger than
    // the page's picture at 150 dpi (about 170 KB).
    {"BM_GraphicsToPdf", "pages_per_second", bench::Bound::AtLeast, 10},
    {"BM_GraphicsToPdf", "pdf_bytes_240_dpi_page", bench::Bound::AtMost, 170'000},
    {"BM_GraphicsPageToPng", "pages_per_second", bench::Bound::AtLeast, 10},
};
} // namespace zorix

int main(int argc, char** argv) {
    return zorix::bench::run_and_check(argc, argv, zorix::targets);
}
