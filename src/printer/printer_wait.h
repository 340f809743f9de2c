// What a printer port asks of the rest of the program while the printer keeps it waiting
// (a busy device, a spooler slow to answer). The port knows when such a wait begins and
// when a signal wakes it; the program knows the screen and the terminal.
#pragma once

namespace zorix {

class PrinterWait {
  public:
    virtual ~PrinterWait() = default;

    // A write is about to wait for the printer: the screen as the program has drawn it is
    // shown first, so that the terminal does not keep the frame of an earlier key wait.
    virtual void show_screen() = 0;
    // A signal woke the wait: a stop gives the terminal back until the program is
    // continued, a continue or a resize draws the screen again. A terminating signal ends
    // the program (ProgramEnd).
    virtual void handle_signals() = 0;
};

// For a port with no screen beside it (tests, benchmarks, tools): nothing to show or handle.
inline PrinterWait& no_printer_wait() {
    struct Nothing final : PrinterWait {
        void show_screen() override {}
        void handle_signals() override {}
    };
    static Nothing nothing;
    return nothing;
}

} // namespace zorix
