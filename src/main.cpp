// Sets up the platform, runs the program, and turns its end into the exit status.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "console/program_end.h"
#include "console/text_console.h"
#include "flow/program_flow.h"
#include "platform/posix_terminal.h"
#include "platform/printer_ports.h"
#include "platform/signals.h"
#include "printer/printer_channel.h"

int main() {
    using namespace zorix;
    signals::Handlers signal_handlers; // for the whole run, to the last word on standard error
    auto terminal = PosixTerminal::start(signal_handlers);
    if (!terminal) {
        std::fputs("Error during run-time initialization\n", stderr);
        return exit_status::startup_failure;
    }
    const char* setting = std::getenv("ZORIX_LPT1");
    auto port = make_printer_port(setting ? setting : "");
    TextConsole console(*terminal);
    PrinterChannel printer(*port, console);
    console.set_before_wait([&printer] { printer.flush(); });

    ProgramEnd end;
    try {
        run_program(console, printer);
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
