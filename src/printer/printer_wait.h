// What a printer port asks of the rest of the program while the printer keeps it waiting
// (a busy device, a spooler slow to answer). The port knows when a signal wakes such a
// wait; the program knows the terminal.
#pragma once

namespace zorix {

class PrinterWait {
  public:
    virtual ~PrinterWait() = default;

    // A signal woke the wait: a stop gives the terminal back until the program is
    // continued, a continue or a resize draws the screen again. A terminating signal ends
    // the program (ProgramEnd).
    virtual void handle_signals() = 0;
};

// For a port with no terminal beside it (tests, benchmarks, tools): nothing to handle.
inline PrinterWait& no_printer_wait() {
    struct Nothing final : PrinterWait {
        void handle_signals() override {}
    };
    static Nothing nothing;
    return nothing;
}

} // namespace zorix
