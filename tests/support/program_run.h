// Runs the whole program in the process: scripted keys in, screens and printer bytes out.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "console/program_end.h"
#include "console/text_console.h"
#include "printer/printer_channel.h"
#include "support/recording_printer_port.h"
#include "support/scripted_terminal.h"

namespace zorix::testing {

struct ProgramRun {
    // The program prints to the recording port, or to `printer_port` when one is given (a
    // real port, as main makes it).
    ProgramRun() : printer(port) {}
    explicit ProgramRun(std::unique_ptr<PrinterPort> printer_port)
        : given_port(std::move(printer_port)), printer(*given_port) {}

    ScriptedTerminal terminal;
    RecordingPrinterPort port;
    TextConsole console{terminal};
    std::unique_ptr<PrinterPort> given_port;
    PrinterChannel printer;

    // The exit status and the message for standard error, as main would see them.
    int status = -1;
    std::string message;

    // Runs `body` to its end as main runs the program: printer faults reported, the
    // normal end after it, the printer released last.
    int run(const std::function<void()>& body);
    int run_program();
};

} // namespace zorix::testing
