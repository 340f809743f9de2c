// The printer channel's cost: 10,000 standard labels through the device port to /dev/null,
// beside the floor of the same bytes written with one write() each. The target: the channel
// within 1.1 times the floor (x_floor).
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_targets.h"
#include "platform/device_printer_port.h"
#include "printer/printer_channel.h"

namespace zorix {
namespace {

constexpr int label_count = 10'000;
constexpr int lines_per_label = 8;
constexpr int empty_lines_per_label = 2;

// The label lines as a standard label job hands them to the channel.
std::vector<std::string> label_stream() {
    std::vector<std::string> lines;
    for (int label = 0; label < label_count; ++label) {
        for (int line = 1; line <= lines_per_label; ++line) {
            char text[64];
            std::snprintf(text, sizeof text, "Label %05d, line %d: ZORIX text", label, line);
            lines.emplace_back(text);
        }
        for (int empty = 0; empty < empty_lines_per_label; ++empty)
            lines.emplace_back();
    }
    return lines;
}

// The bytes the channel sends for those lines (each fits: the text, then CR LF).
std::string printer_bytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines)
        bytes.append(line).append("\r\n");
    return bytes;
}

std::chrono::nanoseconds write_floor(const std::string& bytes) {
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    for (const char& byte : bytes)
        benchmark::DoNotOptimize(::write(fd, &byte, 1));
    ::close(fd);
    return std::chrono::steady_clock::now() - start;
}

void BM_WriteFloor(benchmark::State& state) {
    const std::string bytes = printer_bytes(label_stream());
    for (auto _ : state)
        write_floor(bytes);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_WriteFloor)->Unit(benchmark::kMillisecond);

void BM_PrinterChannelToDevNull(benchmark::State& state) {
    const auto lines = label_stream();
    const std::string bytes = printer_bytes(lines);
    std::chrono::nanoseconds channel_time{0}, floor_time{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DevicePrinterPort port("/dev/null");
        PrinterChannel printer(port);
        for (const auto& line : lines)
            printer.printer_line(line);
        printer.close();
        channel_time += std::chrono::steady_clock::now() - start;

        state.PauseTiming();
        floor_time += write_floor(bytes);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    state.counters["x_floor"] =
        static_cast<double>(channel_time.count()) / static_cast<double>(floor_time.count());
}
BENCHMARK(BM_PrinterChannelToDevNull)->Unit(benchmark::kMillisecond);

constexpr bench::Target targets[] = {
    {"BM_PrinterChannelToDevNull", "x_floor", bench::Bound::AtMost, 1.1},
};

} // namespace
} // namespace zorix

int main(int argc, char** argv) {
    return zorix::bench::run_and_check(argc, argv, zorix::targets);
}
