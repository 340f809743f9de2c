#include "batch_run/batch_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_fit.h"
#include "batch/label_input.h"
#include "batch_run/input_file.h"
#include "batch_run/progress_report.h"
#include "console/program_end.h"
#include "paper/character_table.h"
#include "paper/stock.h"
#include "ports/printer_ports.h"
#include "ports/printer_setting.h"
#include "printer/printer_channel.h"
#include "signals/signals.h"

namespace zorix {

namespace {

// Enough of a long list of notices to find the kind of mistake; the rest are counted.
constexpr std::size_t notices_shown = 10;

void say(const std::string& line) {
    std::fprintf(stderr, "zorix: %s\n", line.c_str());
}

void say_notices(const std::string& name, const std::vector<InputNotice>& notices,
                 std::string_view kind) {
    for (std::size_t k = 0; k < notices.size() && k < notices_shown; ++k)
        say(name + ": " + notices[k].message());
    if (notices.size() > notices_shown)
        say(name + ": " + std::to_string(notices.size() - notices_shown) + " more " +
            std::string(kind));
}

std::string labels_text(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " label" : " labels");
}

std::string signal_name(int signal) {
    const char* abbreviation = sigabbrev_np(signal);
    return abbreviation ? std::string("SIG") + abbreviation : "signal " + std::to_string(signal);
}

// The labels of the input, checked; nothing when it cannot be printed, which has been said.
std::optional<std::vector<LabelLines>> checked_labels(const BatchRequest& request) {
    if (request.job == BatchJob::PrinterTest) return std::vector<LabelLines>{};
    const std::string name = request.file == "-" ? "standard input" : request.file;
    const InputFile file = read_input_file(request.file);
    // Stopped while reading: what came so far is not checked, and nothing is printed.
    if (signals::stopping_signal()) return std::vector<LabelLines>{};
    if (!file.problem.empty()) {
        say(name + ": " + file.problem);
        return std::nullopt;
    }
    LabelInput input = read_label_input(file.bytes, request.format, request.job);
    if (!input.problems.empty()) {
        say_notices(name, input.problems, "problems");
        say(name + ": nothing printed");
        return std::nullopt;
    }
    say_notices(name, input.warnings, "warnings");
    return std::move(input.labels);
}

// With --check: whether every printed line of the batch lies on its label of ZORIX_STOCK
// (checked at start-up), with the printer in ZORIX_TABLE's table; those that do not are
// listed.
bool fits_the_stock(const BatchRequest& request, const std::vector<LabelLines>& labels) {
    const char* stock_setting = std::getenv("ZORIX_STOCK");
    const char* table_setting = std::getenv("ZORIX_TABLE");
    const std::string stock_name = stock_setting ? stock_setting : "plain";
    const auto stock = paper::check_stock(stock_name).stock;
    const auto table = paper::parse_character_table(table_setting ? table_setting : "");
    if (!stock || !table) return false; // refused at start-up already
    const auto outside = batch_lines_outside(request, labels, *stock, *table);
    if (outside.empty()) return true;
    for (const paper::LineOutside& line : outside)
        say(paper::describe(line));
    const bool one = outside.size() == 1;
    say(std::to_string(outside.size()) + " printed " + (one ? "line" : "lines") + " would leave " +
        (one ? "its label" : "their labels") + " on ZORIX_STOCK=" + stock_name +
        ": nothing printed");
    return false;
}

// How the printing ended: the exit status, and the labels printed.
struct Outcome {
    int status = exit_status::normal;
    std::size_t printed = 0;
};

Outcome send(const BatchRequest& request, const std::vector<LabelLines>& labels,
             PrinterChannel& printer, ProgressReport& progress) {
    bool handing_over = false;
    try {
        print_batch(request, labels, printer, progress);
        // A spooler gets the whole batch as one job, also when it was stopped.
        handing_over = true;
        printer.flush();
        const int signal = signals::stopping_signal();
        return {signal ? exit_status::signal_base + signal : exit_status::normal,
                progress.labels()};
    } catch (const PrinterFault& fault) {
        progress.clear();
        std::fprintf(stderr, "%s\n", fatal_error_line(fault.condition.code, fault.where).c_str());
        say(fault.condition.reason);
        // A batch that failed at the hand-over at the end was not printed at all.
        return {static_cast<int>(fault.condition.code), handing_over ? 0 : progress.labels()};
    } catch (const ProgramEnd& end) {
        // A second SIGINT or SIGTERM, or another terminating signal, while the printer kept
        // the batch waiting: the job being sent is cut short.
        return {end.status, progress.labels()};
    }
}

void say_summary(const Outcome& outcome, std::size_t total, const std::string& printer) {
    const std::string printed = std::to_string(outcome.printed);
    const std::string where = " printed to " + printer;
    if (outcome.status > exit_status::signal_base)
        say("stopped by " + signal_name(outcome.status - exit_status::signal_base) + ": " +
            printed + " of " + labels_text(total) + where);
    else if (outcome.status != exit_status::normal)
        say(printed + " of " + labels_text(total) + where);
    else
        say(labels_text(outcome.printed) + where);
}

} // namespace

int run_batch(const BatchRequest& request, std::string_view printer_setting) {
    // From here on a SIGINT or SIGTERM stops the batch between two jobs.
    const signals::Handlers signal_handlers(signals::Handlers::Use::Batch);
    const auto labels = checked_labels(request);
    if (!labels) return exit_status::startup_failure;
    if (request.check && !fits_the_stock(request, *labels)) return exit_status::startup_failure;

    auto port = make_printer_port(printer_setting);
    PrinterChannel printer(*port);
    ProgressReport progress;
    Outcome outcome = send(request, *labels, printer, progress);
    const bool cut_short = outcome.status > exit_status::signal_base;
    const auto lost = printer.close(cut_short ? ProgramEnding::Hurried : ProgramEnding::Normal);
    progress.clear();
    if (lost) {
        say(lost->reason);
        // Output lost at the end is the batch's failure, unless a signal ended it first.
        if (outcome.status == exit_status::normal) outcome = {static_cast<int>(lost->code), 0};
    }
    say_summary(outcome, batch_label_count(request, labels->size()),
                std::string(printer_setting.empty() ? default_printer_device : printer_setting));
    return outcome.status;
}

} // namespace zorix
