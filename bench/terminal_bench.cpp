// The real terminal, measured on a pseudo-terminal read through libvterm:
// - keystroke-to-echo latency and bytes sent per typed character in the menu's entry,
//   beside `stty raw -echo; cat` on the same pseudo-terminal as the floor;
// - the time from start to the finished title screen;
// - CPU time and wake-ups of an idle zorix over one second, at the title wait and in an entry.
// Each keystroke is timed from the write of the key to the moment the terminal shows it.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/expected_screen.h"
#include "e2e/pty_session.h"

namespace {

using namespace zorix::e2e;
using Clock = std::chrono::steady_clock;

constexpr int round_length = 40;

// One field that typed characters go into, and how its keystrokes are timed.
class EchoField {
  public:
    // `restart` is sent after each round of `round_length` characters and brings the cursor
    // back to (row, column), blanking the field when `blank_after_restart`.
    EchoField(PtySession& session, int row, int column, std::string_view restart,
              bool blank_after_restart)
        : session_(session), row_(row), column_(column), restart_(restart),
          blank_after_restart_(blank_after_restart) {}

    // Types one character and waits until the terminal shows it with the cursor after
    // it; false when it did not show.
    bool type(char letter) {
        const int column = column_ + typed_;
        const std::size_t before = session_.bytes_received();
        const auto start = Clock::now();
        session_.send(std::string_view(&letter, 1));
        const bool shown = session_.wait_until([&] {
            return session_.cell(row_, column).glyph == char32_t(letter) &&
                   session_.cursor_column() == column + 1;
        });
        latencies.push_back(
            std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        bytes += session_.bytes_received() - before;
        if (++typed_ == round_length) return shown && restart();
        return shown;
    }

    std::vector<double> latencies;
    std::size_t bytes = 0;

  private:
    bool restart() {
        typed_ = 0;
        session_.send(restart_);
        return session_.wait_until([&] {
            return session_.cursor_row() == row_ && session_.cursor_column() == column_ &&
                   (!blank_after_restart_ || session_.text(row_, column_, 2) == "  ");
        }) && session_.wait_for_quiet(20ms);
    }

    PtySession& session_;
    int row_, column_;
    std::string_view restart_;
    bool blank_after_restart_;
    int typed_ = 0;
};

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::size_t(p * double(values.size() - 1))];
}

// The floor and zorix are typed into by turns, so that both see the same machine.
void BM_KeystrokeToEcho(benchmark::State& state) {
    SessionOptions floor_options;
    floor_options.program = "/bin/sh";
    floor_options.arguments = {"-c", "stty raw -echo; exec cat"};
    PtySession floor_session(floor_options);
    PtySession zorix_session;
    if (!floor_session.wait_until(
            [&] { return !(floor_session.current_termios().c_lflag & ECHO); }) ||
        !reach_menu(zorix_session) || !zorix_session.wait_for_quiet(50ms)) {
        state.SkipWithError("the programs did not start");
        return;
    }
    // cat echoes the carriage return, which brings its cursor back to column 1; in zorix,
    // Ctrl+U erases the entry and brings the cursor back to its start.
    EchoField floor(floor_session, 1, 1, "\r", false);
    EchoField zorix(zorix_session, 20, 38, "\x15", true);
    int round = 0, typed = 0;
    for (auto _ : state) {
        const char letter = char('a' + round % 26);
        if (++typed == round_length) typed = 0, ++round;
        if (!floor.type(letter) || !zorix.type(letter)) {
            state.SkipWithError("a typed character was not shown");
            break;
        }
        state.SetIterationTime(zorix.latencies.back() / 1e6);
    }
    const double floor_median = percentile(floor.latencies, 0.5);
    const double zorix_median = percentile(zorix.latencies, 0.5);
    state.counters["floor_median_us"] = floor_median;
    state.counters["zorix_median_us"] = zorix_median;
    state.counters["zorix_p90_us"] = percentile(zorix.latencies, 0.9);
    state.counters["median_ratio"] = floor_median > 0 ? zorix_median / floor_median : 0;
    state.counters["floor_bytes_per_char"] = double(floor.bytes) / double(floor.latencies.size());
    state.counters["zorix_bytes_per_char"] = double(zorix.bytes) / double(zorix.latencies.size());
}

void BM_StartToTitleScreen(benchmark::State& state) {
    const ExpectedScreen title = title_screen();
    for (auto _ : state) {
        const auto start = Clock::now();
        PtySession session;
        const bool shown = session.wait_until([&] { return differences(session, title).empty(); });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!shown) {
            state.SkipWithError("the title screen was not finished");
            break;
        }
    }
}

// CPU time in nanoseconds (schedstat) and context switches of a process.
struct ProcessUse {
    double cpu_ns = 0;
    double switches = 0;
};

ProcessUse process_use(pid_t pid) {
    ProcessUse use;
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream(proc + "/schedstat") >> use.cpu_ns;
    std::ifstream status(proc + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
            line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
            use.switches += std::stod(line.substr(line.find(':') + 1));
    return use;
}

void measure_idle(benchmark::State& state, bool in_entry) {
    PtySession session;
    if (!(in_entry ? reach_menu(session) : reach_title(session)) || !session.wait_for_quiet(50ms)) {
        state.SkipWithError("the screen did not come");
        return;
    }
    ProcessUse total;
    for (auto _ : state) {
        const ProcessUse before = process_use(session.pid());
        if (before.cpu_ns == 0) {
            state.SkipWithError("no CPU time in /proc/PID/schedstat");
            return;
        }
        std::this_thread::sleep_for(1s);
        const ProcessUse after = process_use(session.pid());
        total.cpu_ns += after.cpu_ns - before.cpu_ns;
        total.switches += after.switches - before.switches;
    }
    const double seconds = double(state.iterations());
    state.counters["cpu_us_per_s"] = total.cpu_ns / 1e3 / seconds;
    state.counters["wakeups_per_s"] = total.switches / seconds;
}

void BM_IdleAtTitleWait(benchmark::State& state) {
    measure_idle(state, false);
}
void BM_IdleInEntry(benchmark::State& state) {
    measure_idle(state, true);
}

BENCHMARK(BM_KeystrokeToEcho)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_StartToTitleScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_IdleAtTitleWait)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_IdleInEntry)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
