// The real terminal, measured on pseudo-terminals read through libvterm:
// - keystroke-to-echo latency and bytes sent per typed character in the menu's entry, beside
//   `stty raw -echo; cat` (the floor) and the entry field of `dialog --inputbox` (a curses
//   program doing the same job), the three typed into by turns; and zorix's reads and writes
//   a key, from /proc/PID/io;
// - the system calls a typed character costs the three in steady state, from strace;
// - the reads, writes and bells of a paste of 100,000 characters;
// - the time from start to the finished first screen and the peak resident memory then, of
//   zorix's title screen and of `dialog --msgbox`, started by turns;
// - CPU time and wake-ups of an idle zorix over one second, at every kind of wait.
// Each keystroke is timed from the write of the key to the moment the terminal shows it. The
// targets are in the table at the end; the program lists them after the run.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench_targets.h"
#include "e2e/expected_screen.h"
#include "e2e/fault_helpers.h"
#include "e2e/pty_session.h"
#include "support/process_info.h"
#include "support/temporary_folder.h"

namespace {

using namespace zorix;
using namespace zorix::e2e;
using Clock = std::chrono::steady_clock;
using zorix::testing::process_figure;

constexpr int round_length = 40;
constexpr const char* dialog_program = "/usr/bin/dialog";
constexpr const char* strace_program = "/usr/bin/strace";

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
        ++keys_sent;
        const bool shown = session_.wait_until([&] {
            return session_.cell(row_, column).glyph == char32_t(letter) &&
                   session_.cursor_column() == column + 1;
        });
        latencies.push_back(
            std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        // From the second round on: the first key after the screen came may also set the
        // colours for the field.
        if (rounds_ > 0) {
            steady_bytes += session_.bytes_received() - before;
            ++steady_keys;
        }
        if (++typed_ == round_length) return shown && restart();
        return shown;
    }

    std::vector<double> latencies;
    std::size_t steady_bytes = 0, steady_keys = 0;
    std::size_t keys_sent = 0; // the typed characters and the restarts, each one byte

  private:
    bool restart() {
        typed_ = 0;
        ++rounds_;
        session_.send(restart_);
        ++keys_sent;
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
    int rounds_ = 0;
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
        double(field.steady_bytes) / double(std::max<std::size_t>(field.steady_keys, 1));
}

// A process's read and write system calls and the bytes its reads brought (/proc/PID/io);
// -1 each when they cannot be read.
struct SystemCalls {
    double reads = -1, bytes_read = -1, writes = -1;
};

SystemCalls system_calls(pid_t pid) {
    return {double(process_figure(pid, "io", "syscr")), double(process_figure(pid, "io", "rchar")),
            double(process_figure(pid, "io", "syscw"))};
}

// zorix's reads and writes a key. Each key is one byte and is sent only once the one before
// it has shown, so a read that brings anything brings exactly one byte: the reads beyond the
// bytes read are those that brought nothing (EAGAIN).
void report_system_calls(benchmark::State& state, const SystemCalls& before,
                         const SystemCalls& after, std::size_t keys) {
    if (before.reads < 0 || after.reads < 0) return; // not reported: the targets say so
    const double reads = after.reads - before.reads;
    state.counters["zorix_reads_per_key"] = reads / double(keys);
    state.counters["zorix_empty_reads"] = reads - (after.bytes_read - before.bytes_read);
    state.counters["zorix_writes_per_key"] = (after.writes - before.writes) / double(keys);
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

// The three programs of the echo, each typed into one field: the floor, zorix's menu entry
// and dialog's input box.
SessionOptions floor_options() {
    SessionOptions options;
    options.program = "/bin/sh";
    options.arguments = {"-c", "stty raw -echo; exec cat"};
    return options;
}
SessionOptions zorix_options() {
    return {};
}
SessionOptions input_box_options() {
    return dialog_options({"--inputbox", "Type here", "8", "70"});
}

// The same program run by `strace -f -o trace`.
SessionOptions traced(SessionOptions options, const std::string& trace) {
    std::vector<std::string> arguments = {"-f", "-o", trace,
                                          options.program.empty() ? ZORIX_BINARY : options.program};
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    options.program = strace_program;
    options.arguments = std::move(arguments);
    return options;
}

// Whether the three have started and wait in their fields.
bool echo_programs_started(PtySession& floor, PtySession& zorix, PtySession& dialog) {
    return floor.wait_until([&] { return !(floor.current_termios().c_lflag & ECHO); }) &&
           reach_menu(zorix) && zorix.wait_for_quiet(50ms) && dialog.wait_for_quiet(200ms);
}

// cat echoes the carriage return, which brings its cursor back to column 1; in zorix and in
// dialog's field, Ctrl+U erases the entry and brings the cursor back to its start.
EchoField floor_field(PtySession& session) {
    return {session, 1, 1, "\r", false};
}
EchoField zorix_field(PtySession& session) {
    return {session, 20, 38, "\x15", true};
}
EchoField input_box_field(PtySession& session) {
    return {session, session.cursor_row(), session.cursor_column(), "\x15", true};
}

// The floor, zorix and dialog are typed into by turns, so that all see the same machine.
void BM_KeystrokeToEcho(benchmark::State& state) {
    PtySession floor_session(floor_options());
    PtySession zorix_session(zorix_options());
    PtySession dialog_session(input_box_options());
    if (!echo_programs_started(floor_session, zorix_session, dialog_session)) {
        state.SkipWithError("the programs did not start");
        return;
    }
    EchoField floor = floor_field(floor_session);
    EchoField zorix = zorix_field(zorix_session);
    EchoField dialog = input_box_field(dialog_session);
    const SystemCalls calls_before = system_calls(zorix_session.pid());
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
    report_system_calls(state, calls_before, system_calls(zorix_session.pid()), zorix.keys_sent);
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

// The keys counted for the system calls: between a first round and the end, "Q" marks the
// first and "Z" the one after the last, letters that the rest never types.
constexpr int counted_keys = 200;

// Types the keys counted; false when one did not show. `first` and `last` are the keys sent
// before "Q" and before "Z".
bool type_counted_keys(EchoField& field, std::size_t& first, std::size_t& last) {
    for (int i = 0; i < round_length; ++i)
        if (!field.type('w')) return false;
    first = field.keys_sent;
    if (!field.type('Q')) return false;
    for (int i = 1; i < counted_keys; ++i)
        if (!field.type(char('a' + i % 26))) return false;
    last = field.keys_sent;
    return field.type('Z');
}

// The system calls in a trace from the read that brought "Q" to the one that brought "Z",
// and their names in the order first made.
struct TracedCalls {
    std::size_t calls = 0;
    std::vector<std::string> names;
};

TracedCalls calls_between_markers(const std::string& trace) {
    static const std::regex call(R"(^\d+ +(\w+)\()");
    static const std::regex first_key(R"(^\d+ +read\(\d+, "Q")");
    static const std::regex end_key(R"(^\d+ +read\(\d+, "Z")");
    TracedCalls traced;
    bool counting = false;
    std::ifstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        if (!counting && !std::regex_search(line, first_key)) continue;
        if (counting && std::regex_search(line, end_key)) return traced;
        counting = true;
        std::smatch name;
        if (!std::regex_search(line, name, call)) continue; // a signal's or an exit's line
        ++traced.calls;
        if (std::find(traced.names.begin(), traced.names.end(), name[1].str()) ==
            traced.names.end())
            traced.names.push_back(name[1].str());
    }
    return {}; // no end marker
}

// The system calls a typed character costs each program once it has settled, counted from
// strace; the three are typed into by turns, and each ends with a hangup, which lets strace
// write its whole trace.
void BM_SystemCallsPerKey(benchmark::State& state) {
    if (access(strace_program, X_OK) != 0 || access(dialog_program, X_OK) != 0) {
        state.SkipWithError("strace or dialog is not installed");
        return;
    }
    for (auto _ : state) {
        const testing::TemporaryFolder folder;
        const std::string traces[] = {folder.path("floor"), folder.path("zorix"),
                                      folder.path("dialog")};
        PtySession floor_session(traced(floor_options(), traces[0]));
        PtySession zorix_session(traced(zorix_options(), traces[1]));
        PtySession dialog_session(traced(input_box_options(), traces[2]));
        if (!echo_programs_started(floor_session, zorix_session, dialog_session)) {
            state.SkipWithError("the programs did not start under strace");
            return;
        }
        EchoField fields[] = {floor_field(floor_session), zorix_field(zorix_session),
                              input_box_field(dialog_session)};
        std::size_t first[3] = {}, last[3] = {};
        for (int program = 0; program < 3; ++program)
            if (!type_counted_keys(fields[program], first[program], last[program])) {
                state.SkipWithError("a typed character was not shown under strace");
                return;
            }
        for (PtySession* session : {&floor_session, &zorix_session, &dialog_session}) {
            session->hang_up();
            session->wait_exit();
        }
        const char* names[] = {"floor", "zorix", "dialog"};
        for (int program = 0; program < 3; ++program) {
            const TracedCalls traced = calls_between_markers(traces[program]);
            state.counters[std::string(names[program]) + "_syscalls_per_key"] =
                double(traced.calls) / double(last[program] - first[program]);
            if (program == 1) {
                std::string label = "zorix:";
                for (const std::string& name : traced.names)
                    label += " " + name;
                state.SetLabel(label);
            }
        }
    }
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
        // The most memory it has had resident.
        peak_kib.push_back(double(process_figure(session.pid(), "status", "VmHWM")));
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
    std::ifstream("/proc/" + std::to_string(pid) + "/schedstat") >> use.cpu_ns;
    use.switches = double(process_figure(pid, "status", "voluntary_ctxt_switches") +
                          process_figure(pid, "status", "nonvoluntary_ctxt_switches"));
    return use;
}

// Every kind of wait: for a key at the title and in an entry, at the printer test's
// "PRESS 'C' TO START", in the closing sequence after a printer that is not there, and on a
// printer that takes no more bytes (a pseudo-terminal that nobody reads).
enum class Wait { Title, Entry, PrinterReady, ClosingSequence, BusyPrinter };

// A standard job long enough to fill a printer that nobody reads (some 170 KB).
const MenuJob long_job{"1", "500", std::vector<std::string>(8, std::string(40, 'L'))};

// Brings the program to the wait; false when it did not come.
bool reach(PtySession& session, Wait wait) {
    if (wait == Wait::Title) return reach_title(session) && session.wait_for_quiet(50ms);
    if (!reach_menu(session)) return false;
    switch (wait) {
    case Wait::Entry:
        return session.wait_for_quiet(50ms);
    case Wait::PrinterReady:
        session.send("0\r");
        return session.wait_for_text(13, 32, "PRESS 'C' TO START") && session.wait_for_quiet(50ms);
    case Wait::ClosingSequence:
        session.send("0\r");
        if (!session.wait_for_text(13, 32, "PRESS 'C' TO START")) return false;
        session.send("C\r");
        if (!session.wait_for_text(20, 1, "Hit any key to return to system")) return false;
        std::this_thread::sleep_for(1s); // its pause of half a second before the key wait
        return true;
    case Wait::BusyPrinter:
        return start_printing(session, long_job) && wait_until_blocked(session);
    case Wait::Title:
        break;
    }
    return false;
}

void BM_Idle(benchmark::State& state, Wait wait) {
    PrinterPty printer;
    SessionOptions options;
    options.environment = {wait == Wait::ClosingSequence ? "ZORIX_LPT1=/nonexistent/zorix-printer"
                                                         : printer.setting()};
    PtySession session(options);
    if (!reach(session, wait)) {
        state.SkipWithError("the wait did not come");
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

// A paste of 100,000 characters into the menu's entry, which refuses what passes its 255
// characters with a bell each screen update: the reads it takes, the writes and the bells.
void BM_Paste(benchmark::State& state) {
    std::string paste;
    while (paste.size() < 100'000)
        paste += char('a' + paste.size() % 26);
    for (auto _ : state) {
        PtySession session;
        if (!reach_menu(session) || !session.wait_for_quiet(50ms)) {
            state.SkipWithError("the menu did not come");
            return;
        }
        const SystemCalls before = system_calls(session.pid());
        const int bells_before = session.bells();
        session.send(paste);
        if (!session.wait_until(
                [&] { return session.cursor_row() == 23 && session.cursor_column() > 30; }, 30s) ||
            !wait_until_blocked(session, 500ms, 30s)) {
            state.SkipWithError("the paste did not end");
            return;
        }
        session.pump();
        const SystemCalls after = system_calls(session.pid());
        state.counters["reads"] = after.reads - before.reads;
        state.counters["writes"] = after.writes - before.writes;
        state.counters["bells"] = session.bells() - bells_before;
    }
}

BENCHMARK(BM_KeystrokeToEcho)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_SystemCallsPerKey)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Paste)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_CAPTURE(BM_Idle, title, Wait::Title)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Idle, entry, Wait::Entry)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Idle, printer_ready, Wait::PrinterReady)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Idle, closing_sequence, Wait::ClosingSequence)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Idle, busy_printer, Wait::BusyPrinter)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

using bench::Bound;
constexpr bench::Target targets[] = {
    {"BM_KeystrokeToEcho", "zorix_to_floor", Bound::AtMost, 1.05},
    {"BM_KeystrokeToEcho", "zorix_to_dialog", Bound::Below, 1},
    {"BM_KeystrokeToEcho", "zorix_bytes_per_char", Bound::AtMost, 1},
    {"BM_KeystrokeToEcho", "zorix_empty_reads", Bound::AtMost, 0},
    {"BM_SystemCallsPerKey", "zorix_syscalls_per_key", Bound::AtMost, 2},
    {"BM_StartUp", "zorix_to_dialog", Bound::AtMost, 1},
    {"BM_StartUp", "zorix_to_dialog_memory", Bound::Below, 1},
    {"BM_Idle", "cpu_us_per_s", Bound::AtMost, 0},
    {"BM_Idle", "wakeups_per_s", Bound::AtMost, 0},
};

} // namespace

int main(int argc, char** argv) {
    return zorix::bench::run_and_check(argc, argv, targets);
}
