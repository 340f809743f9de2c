// The virtual printer's interpreter alone: 1,000 standard labels (10,000 printer lines) from
// bytes to printed characters, whole and in the small pieces a pipe hands over.
#include <cstdio>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "paper/dot_matrix_printer.h"

namespace zorix::paper {
namespace {

constexpr int label_count = 1'000;
constexpr int lines_per_label = 8;
constexpr int empty_lines_per_label = 2;

// The bytes a standard label job sends for the labels, each line ended by CR LF.
std::string label_bytes() {
    std::string bytes;
    for (int label = 0; label < label_count; ++label) {
        for (int line = 1; line <= lines_per_label; ++line) {
            char text[64];
            std::snprintf(text, sizeof text, "Label %05d, line %d: ZORIX text\r\n", label, line);
            bytes += text;
        }
        for (int empty = 0; empty < empty_lines_per_label; ++empty)
            bytes += "\r\n";
    }
    return bytes;
}

std::size_t marks(const DotMatrixPrinter& printer) {
    std::size_t count = 0;
    for (const Page& page : printer.pages())
        count += page.characters.size();
    return count;
}

void BM_ThousandLabels(benchmark::State& state) {
    const std::string bytes = label_bytes();
    const auto piece = static_cast<std::size_t>(state.range(0));
    std::size_t printed = 0;
    for (auto _ : state) {
        DotMatrixPrinter printer;
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            printer.print(std::string_view(bytes).substr(at, piece));
        printed = marks(printer);
        benchmark::DoNotOptimize(printed);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    state.counters["labels_per_s"] = benchmark::Counter(static_cast<double>(label_count) *
                                                            static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate);
    state.counters["characters"] = static_cast<double>(printed);
}
BENCHMARK(BM_ThousandLabels)->Arg(1 << 20)->Arg(512)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zorix::paper

BENCHMARK_MAIN();
