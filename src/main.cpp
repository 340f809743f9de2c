// Sets up the platform, runs the program, and turns its end into the exit status.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "command_line.h"
#include "console/program_end.h"
#include "console/text_console.h"
#include "flow/program_flow.h"
#include "flow/run_with_printer.h"
#include "paper/stock.h"
#include "ports/printer_ports.h"
#include "ports/printer_setting.h"
#include "printer/printer_channel.h"
#include "signals/signals.h"
#include "terminal/posix_terminal.h"
#include "terminal/terminal_printer_wait.h"

namespace {

// The stock the rendering printers draw on; any other value is refused before the terminal
// is touched, so that no label is typed for nothing.
bool stock_setting_is_valid() {
    const char* stock = std::getenv("ZORIX_STOCK");
    if (!stock || zorix::paper::parse_stock(stock)) return true;
    std::fprintf(stderr,
                 "zorix: ZORIX_STOCK=%s is not a stock: give plain, or the labels' size in inches "
                 "as WIDTHxHEIGHT or WIDTHxHEIGHT@PITCH (for example 3.5x15/16, 4x1-7/16)\n",
                 stock);
    return false;
}

} // namespace

int main(int argc, char** argv) {
    using namespace zorix;
    if (const auto answered = answer_command_line({argv + 1, argv + argc})) return *answered;
    const char* setting = std::getenv("ZORIX_LPT1");
    const PrinterSettingCheck printer_setting = check_printer_setting(setting ? setting : "");
    if (!printer_setting.setting) {
        std::fprintf(stderr, "zorix: ZORIX_LPT1=\"%s\": %s; use %s\n", setting,
                     printer_setting.problem.c_str(), std::string(printer_setting_forms).c_str());
        return exit_status::startup_failure;
    }
    if (!stock_setting_is_valid()) return exit_status::startup_failure;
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
    auto port = make_printer_port(setting ? setting : "", printer_wait);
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
    printer.close();
    if (!end.message.empty()) std::fprintf(stderr, "%s\n", end.message.c_str());
    return end.status;
}
