// zorix --print's cost: 10,000 standard labels from a CSV file, printed by the built zorix to
// file: and to pdf:, beside zorix-render drawing the same capture into a PDF, and the file
// only read and checked (no copies). The runs take turns, so that each sees the same load.
// The batch's own cost on top of the rendering is at most a fifth: pdf_to_render, the batch
// to pdf: beside the renderer alone, at most 1.2.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_targets.h"
#include "support/temporary_folder.h"

extern char** environ;

namespace zorix {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int label_count = 10'000;
constexpr int lines_per_label = 8;

void write_labels(const std::string& path) {
    std::ofstream csv(path, std::ios::binary);
    for (int label = 1; label <= label_count; ++label)
        for (int line = 1; line <= lines_per_label; ++line)
            csv << "Label " << label << " line " << line << ": ZORIX text"
                << (line < lines_per_label ? "," : "\r\n");
}

// Runs a program to its end with one more environment setting and its standard error to
// /dev/null; its seconds, or a negative number when it failed.
double seconds_of(std::vector<std::string> arguments, const std::string& setting) {
    std::vector<std::string> environment = {setting};
    for (char** variable = environ; *variable; ++variable)
        environment.emplace_back(*variable);
    std::vector<char*> argv, envp;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t child = -1;
    const int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (error != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_BatchBesideTheRenderer(benchmark::State& state) {
    const testing::TemporaryFolder folder;
    const std::string csv = folder.path("labels.csv");
    const std::string capture = folder.path("labels.prn");
    const std::string pdf = folder.path("labels.pdf");
    write_labels(csv);
    double to_file = 0, to_pdf = 0, render = 0, check = 0;
    for (auto _ : state) {
        std::filesystem::remove(capture);
        const double file_seconds =
            seconds_of({ZORIX_BINARY, "--print", "standard", csv}, "ZORIX_LPT1=file:" + capture);
        const double render_seconds = seconds_of({ZORIX_RENDER_BINARY, capture, pdf}, "");
        const double pdf_seconds =
            seconds_of({ZORIX_BINARY, "--print", "standard", csv}, "ZORIX_LPT1=pdf:" + pdf);
        const double check_seconds = seconds_of(
            {ZORIX_BINARY, "--print", "standard", "--copies", "0", csv}, "ZORIX_LPT1=/dev/null");
        if (file_seconds < 0 || render_seconds < 0 || pdf_seconds < 0 || check_seconds < 0) {
            state.SkipWithError("a run failed");
            break;
        }
        to_file += file_seconds;
        render += render_seconds;
        to_pdf += pdf_seconds;
        check += check_seconds;
    }
    const double runs = double(state.iterations());
    state.counters["file_s"] = to_file / runs;
    state.counters["render_s"] = render / runs;
    state.counters["pdf_s"] = to_pdf / runs;
    state.counters["check_s"] = check / runs;
    state.counters["file_to_render"] = to_file / render;
    state.counters["pdf_to_render"] = to_pdf / render;
    state.counters["check_to_render"] = check / render;
    state.counters["labels_per_second_to_pdf"] = double(label_count) * runs / to_pdf;
}
BENCHMARK(BM_BatchBesideTheRenderer)->Unit(benchmark::kSecond)->Iterations(5);

constexpr bench::Target targets[] = {
    {"BM_BatchBesideTheRenderer", "pdf_to_render", bench::Bound::AtMost, 1.2},
};

} // namespace
} // namespace zorix

int main(int argc, char** argv) {
    return zorix::bench::run_and_check(argc, argv, zorix::targets);
}
