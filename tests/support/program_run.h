// Runs the whole program in the process: scripted keys in, screens and printer bytes out.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/batch_request.h"
#include "batch/label_input.h"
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

    // Prints `input` as zorix --print does, without the screens: read and checked whole,
    // then every job to this run's printer and one hand-over at the end; the labels printed.
    // Nothing is printed when the input has problems, which `batch_problems` then holds.
    std::size_t print_batch(const BatchRequest& request, std::string_view input = {});
    std::vector<InputNotice> batch_problems;
};

} // namespace zorix::testing
