// Runs the whole program in the process: scripted keys in, screens and printer bytes out.
#pragma once

#include <string>

#include "console/program_end.h"
#include "console/text_console.h"
#include "printer/printer_channel.h"
#include "support/recording_printer_port.h"
#include "support/scripted_terminal.h"

namespace zorix::testing {

struct ProgramRun {
    ScriptedTerminal terminal;
    RecordingPrinterPort port;
    TextConsole console{terminal};
    PrinterChannel printer{port, console};

    // The exit status and the message for standard error, as main would see them.
    int status = -1;
    std::string message;

    ProgramRun() {
        console.set_before_wait([this] { printer.flush(); });
    }

    // Runs `body` (by default the whole program) to its end.
    template <typename Body> int run(Body body) {
        try {
            body();
            console.end_program();
        } catch (const ProgramEnd& end) {
            status = end.status;
            message = end.message;
        }
        printer.close();
        return status;
    }
    int run_program();
};

} // namespace zorix::testing
