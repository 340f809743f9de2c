// Sets up the platform, runs the program, and turns its end into the exit status.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "console/program_end.h"
#include "console/text_console.h"
#include "flow/program_flow.h"
#include "flow/run_with_printer.h"
#include "platform/posix_terminal.h"
#include "platform/printer_ports.h"
#include "platform/signals.h"
#include "printer/printer_channel.h"

int main() {
    using namespace zorix;
    signals::install();
    auto terminal = PosixTerminal::start();
    if (!terminal) {
        signals::uninstall();
        std::fputs("Error during run-time initialization\n", stderr);
        return exit_status::startup_failure;
    }
    const char* setting = std::getenv("ZORIX_LPT1");
    auto port = make_printer_port(setting ? setting : "");
    TextConsole console(*terminal);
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
    signals::uninstall();
    if (!end.message.empty()) std::fprintf(stderr, "%s\n", end.message.c_str());
    return end.status;
}
