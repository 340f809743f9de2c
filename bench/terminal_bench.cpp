// The real terminal, measured on pseudo-terminals read through libvterm:
// - keystroke-to-echo latency and bytes sent per typed character in the menu's entry, beside
//   `stty raw -echo; cat` (the floor) and the entry field of `dialog --inputbox` (a curses
//   program doing the same job), the three typed into by turns;
// - the time from start to the finished first screen and the peak resident memory then, of
//   zorix's title screen and of `dialog --msgbox`, started by turns;
// - CPU time and wake-ups of an idle zorix over one second, at the title wait and in an entry.
// Each keystroke is timed from the write of the key to the moment the terminal shows it.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/expected_screen.h"
#include "e2e/pty_session.h"

namespace {

using namespace zorix::e2e;
using Clock = std::chrono::steady_clock;

constexpr int round_length = 40;
constexpr const char* dialog_program = "/usr/bin/dialog";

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

// The counters of one program's keystrokes.
void report_echo(benchmark::State& state, const std::string& name, const EchoField& field) {
    state.counters[name + "_median_us"] = percentile(field.latencies, 0.5);
    state.counters[name + "_p90_us"] = percentile(field.latencies, 0.9);
    state.counters[name + "_bytes_per_char"] =
        double(field.bytes) / double(std::max<std::size_t>(field.latencies.size(), 1));
}

double ratio(double a, double b) {
    return b > 0 ? a / b : 0;
}

SessionOptions dialog_options(std::vector<std::string> arguments) {
    SessionOptions options;
    options.program = dialog_program;
    options.arguments = std::move(arguments);
    return options;
}

// The floor, zorix and dialog are typed into by turns, so that all see the same machine.
void BM_KeystrokeToEcho(benchmark::State& state) {
    SessionOptions floor_options;
    floor_options.program = "/bin/sh";
    floor_options.arguments = {"-c", "stty raw -echo; exec cat"};
    PtySession floor_session(floor_options);
    PtySession zorix_session;
    PtySession dialog_session(dialog_options({"--inputbox", "Type here", "8", "70"}));
    if (!floor_session.wait_until(
            [&] { return !(floor_session.current_termios().c_lflag & ECHO); }) ||
        !reach_menu(zorix_session) || !zorix_session.wait_for_quiet(50ms) ||
        !dialog_session.wait_for_quiet(200ms)) {
        state.SkipWithError("the programs did not start");
        return;
    }
    // cat echoes the carriage return, which brings its cursor back to column 1; in zorix and
    // in dialog's field, Ctrl+U erases the entry and brings the cursor back to its start.
    EchoField floor(floor_session, 1, 1, "\r", false);
    EchoField zorix(zorix_session, 20, 38, "\x15", true);
    EchoField dialog(dialog_session, dialog_session.cursor_row(), dialog_session.cursor_column(),
                     "\x15", true);
    int round = 0, typed = 0;
    for (auto _ : state) {
        const char letter = char('a' + round % 26);
        if (++typed == round_length) typed = 0, ++round;
        if (!floor.type(letter) || !zorix.type(letter) || !dialog.type(letter)) {
            state.SkipWithError("a typed character was not shown");
            break;
        }
        state.SetIterationTime(zorix.latencies.back() / 1e6);
    }
    report_echo(state, "floor", floor);
    report_echo(state, "zorix", zorix);
    report_echo(state, "dialog", dialog);
    const double floor_median = percentile(floor.latencies, 0.5);
    const double zorix_median = percentile(zorix.latencies, 0.5);
    const double dialog_median = percentile(dialog.latencies, 0.5);
    state.counters["zorix_to_floor"] = ratio(zorix_median, floor_median);
    state.counters["dialog_to_floor"] = ratio(dialog_median, floor_median);
    state.counters["zorix_to_dialog"] = ratio(zorix_median, dialog_median);
}

// The most memory a process has had resident, in KiB (VmHWM).
long peak_resident_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// One start: from creating the session to the finished first screen; false when it did not
// come.
struct Start {
    std::vector<double> milliseconds;
    std::vector<double> peak_kib;

    bool measure(const SessionOptions& options, const std::function<bool(PtySession&)>& done) {
        const auto start = Clock::now();
        PtySession session(options);
        if (!session.wait_until([&] { return done(session); })) return false;
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        peak_kib.push_back(double(peak_resident_kib(session.pid())));
        return true;
    }
};

// zorix to its finished title screen and dialog to its finished message box, by turns.
void BM_StartUp(benchmark::State& state) {
    const ExpectedScreen title = title_screen();
    const SessionOptions msgbox = dialog_options({"--msgbox", "ZORIX start-up peer", "8", "40"});
    // dialog's finished screen is the one it keeps showing once it has started.
    std::string finished_box;
    {
        PtySession reference(msgbox);
        if (!reference.wait_for_quiet(300ms)) {
            state.SkipWithError("dialog did not start");
            return;
        }
        finished_box = reference.screen_dump();
    }
    Start zorix, dialog;
    for (auto _ : state) {
        const bool shown =
            zorix.measure({}, [&](PtySession& s) { return differences(s, title).empty(); }) &&
            dialog.measure(msgbox, [&](PtySession& s) { return s.screen_dump() == finished_box; });
        if (!shown) {
            state.SkipWithError("a first screen was not finished");
            break;
        }
        state.SetIterationTime(zorix.milliseconds.back() / 1e3);
    }
    const double zorix_ms = percentile(zorix.milliseconds, 0.5);
    const double dialog_ms = percentile(dialog.milliseconds, 0.5);
    state.counters["zorix_median_ms"] = zorix_ms;
    state.counters["dialog_median_ms"] = dialog_ms;
    state.counters["zorix_to_dialog"] = ratio(zorix_ms, dialog_ms);
    const double zorix_kib = percentile(zorix.peak_kib, 0.5);
    const double dialog_kib = percentile(dialog.peak_kib, 0.5);
    state.counters["zorix_peak_kib"] = zorix_kib;
    state.counters["dialog_peak_kib"] = dialog_kib;
    state.counters["zorix_to_dialog_memory"] = ratio(zorix_kib, dialog_kib);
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
BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_IdleAtTitleWait)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_IdleInEntry)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
