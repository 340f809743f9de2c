// The printer channel's cost: 10,000 standard labels through the device port to /dev/null,
// beside the floor of the same bytes written with one write() each. The two take turns, a
// hundred labels each, so that both see the same load. The target: the channel within 1.1
// times the floor (x_floor).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_targets.h"
#include "ports/device_printer_port.h"
#include "printer/printer_channel.h"

namespace zorix {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int label_count = 10'000;
constexpr int lines_per_label = 8;
constexpr int empty_lines_per_label = 2;
constexpr std::size_t lines_per_turn = 100 * (lines_per_label + empty_lines_per_label);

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

// The lines of each turn.
std::vector<std::span<const std::string>> turns_of(const std::vector<std::string>& lines) {
    std::vector<std::span<const std::string>> turns;
    for (std::size_t first = 0; first < lines.size(); first += lines_per_turn)
        turns.emplace_back(lines.data() + first, std::min(lines_per_turn, lines.size() - first));
    return turns;
}

// The bytes the channel sends for lines (each fits: the text, then CR LF).
std::string printer_bytes(std::span<const std::string> lines) {
    std::string bytes;
    for (const auto& line : lines)
        bytes.append(line).append("\r\n");
    return bytes;
}

std::chrono::nanoseconds write_floor(int fd, const std::string& bytes) {
    const auto start = Clock::now();
    for (const char& byte : bytes)
        benchmark::DoNotOptimize(::write(fd, &byte, 1));
    return Clock::now() - start;
}

void BM_WriteFloor(benchmark::State& state) {
    const std::string bytes = printer_bytes(label_stream());
    const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    for (auto _ : state)
        write_floor(fd, bytes);
    ::close(fd);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_WriteFloor)->Unit(benchmark::kMillisecond);

// The time is the channel's, from opening the port to closing it.
void BM_PrinterChannelToDevNull(benchmark::State& state) {
    const auto lines = label_stream();
    const auto turns = turns_of(lines);
    std::vector<std::string> turn_bytes;
    for (const auto turn : turns)
        turn_bytes.push_back(printer_bytes(turn));
    const int floor_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::chrono::nanoseconds channel_time{0}, floor_time{0};
    for (auto _ : state) {
        std::chrono::nanoseconds pass{0};
        DevicePrinterPort port("/dev/null");
        PrinterChannel printer(port);
        for (std::size_t turn = 0; turn < turns.size(); ++turn) {
            const auto start = Clock::now();
            for (const auto& line : turns[turn])
                printer.printer_line(line);
            if (turn + 1 == turns.size()) printer.close();
            pass += Clock::now() - start;
            floor_time += write_floor(floor_fd, turn_bytes[turn]);
        }
        channel_time += pass;
        state.SetIterationTime(std::chrono::duration<double>(pass).count());
    }
    ::close(floor_fd);
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(printer_bytes(lines).size()));
    state.counters["x_floor"] =
        static_cast<double>(channel_time.count()) / static_cast<double>(floor_time.count());
}
BENCHMARK(BM_PrinterChannelToDevNull)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr bench::Target targets[] = {
    {"BM_PrinterChannelToDevNull", "x_floor", bench::Bound::AtMost, 1.1},
};

} // namespace
} // namespace zorix

int main(int argc, char** argv) {
    return zorix::bench::run_and_check(argc, argv, zorix::targets);
}
