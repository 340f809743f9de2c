// Sets up the platform, runs the program, and turns its end into the exit status.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "batch_run/batch_run.h"
#include "console/program_end.h"
#include "console/text_console.h"
#include "flow/program_flow.h"
#include "flow/run_with_printer.h"
#include "paper/character_table.h"
#include "paper/stock.h"
#include "ports/printer_ports.h"
#include "ports/printer_setting.h"
#include "printer/printer_channel.h"
#include "signals/signals.h"
#include "terminal/posix_terminal.h"
#include "terminal/terminal_printer_wait.h"
#include "zorix_options.h"

namespace {

// The stock the rendering printers draw on; any other value is refused before the terminal
// is touched, so that no label is typed for nothing.
bool stock_setting_is_valid() {
    const char* stock = std::getenv("ZORIX_STOCK");
    if (!stock) return true;
    const zorix::paper::StockCheck check = zorix::paper::check_stock(stock);
    if (check.stock) return true;
    std::fprintf(stderr, "zorix: ZORIX_STOCK=%s is not a stock: %s\n", stock,
                 check.problem.c_str());
    return false;
}

// The character table the rendering printers' printer is set to, checked alike.
bool table_setting_is_valid() {
    const char* table = std::getenv("ZORIX_TABLE");
    if (!table || zorix::paper::parse_character_table(table)) return true;
    std::fprintf(stderr,
                 "zorix: ZORIX_TABLE=%s is not a character table: give graphics (PC graphics, "
                 "the default) or italic\n",
                 table);
    return false;
}

} // namespace

int main(int argc, char** argv) {
    using namespace zorix;
    const CommandLineReading command_line = read_command_line({argv + 1, argv + argc});
    if (const auto answered = answer_command_line(command_line)) return *answered;
    const char* lpt1 = std::getenv("ZORIX_LPT1");
    const std::string setting = lpt1 ? lpt1 : "";
    const PrinterSettingCheck printer_setting = check_printer_setting(setting);
    if (!printer_setting.setting) {
        std::fprintf(stderr, "zorix: ZORIX_LPT1=\"%s\": %s; use %s\n", setting.c_str(),
                     printer_setting.problem.c_str(), std::string(printer_setting_forms).c_str());
        return exit_status::startup_failure;
    }
    if (!stock_setting_is_valid() || !table_setting_is_valid()) return exit_status::startup_failure;
    if (command_line.line.batch) return run_batch(*command_line.line.batch, setting);
    signals::Handlers signal_handlers; // for the whole run, to the last word on standard error
    std::unique_ptr<PosixTerminal> terminal;
    try {
        terminal = PosixTerminal::start(signal_handlers);
    } catch (const ProgramEnd& refused) {
        if (!refused.message.empty()) std::fprintf(stderr, "%s\n", refused.message.c_str());
        return refused.status;
    }
    TextConsole console(*terminal);
    TerminalPrinterWait printer_wait(console, *terminal);
    auto port = make_printer_port(setting, printer_wait);
    PrinterChannel printer(*port);

    ProgramEnd end;
    try {
        run_with_printer(console, printer, [&] { run_program(console, printer); });
        console.end_program();
    } catch (const ProgramEnd& thrown) {
        end = thrown;
    } catch (const std::exception& error) {
        end = {exit_status::startup_failure, std::string("zorix: ") + error.what()};
    } catch (...) {
        end = {exit_status::startup_failure, "zorix: unexpected failure"};
    }
    terminal->restore(); // first, so that anything the printer's release reports stays visible
    // Output lost at the end is a failure of its own: the end that came first keeps its
    // status unless it was the normal one, and standard error names what was lost.
    const bool cut_short = end.status > exit_status::signal_base;
    if (const auto lost =
            printer.close(cut_short ? ProgramEnding::Hurried : ProgramEnding::Normal)) {
        if (end.status == exit_status::normal) end.status = static_cast<int>(lost->code);
        if (!end.message.empty()) end.message += '\n';
        end.message += "zorix: " + lost->reason;
    }
    if (!end.message.empty()) std::fprintf(stderr, "%s\n", end.message.c_str());
    if (const std::string place = port->labels_place();
        !place.empty() && end.status == exit_status::normal)
        std::fprintf(stderr, "zorix: the labels are in %s\n", place.c_str());
    return end.status;
}
