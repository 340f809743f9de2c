// The printer's waits beside the real terminal: the console's screen shown once the printer
// keeps the program waiting (a busy device, a spooler, the renderer, a locked capture), and
// the terminal's signals handled when one wakes the wait.
#pragma once

#include "console/text_console.h"
#include "printer/printer_wait.h"
#include "terminal/posix_terminal.h"

namespace zorix {

class TerminalPrinterWait final : public PrinterWait {
  public:
    TerminalPrinterWait(TextConsole& console, PosixTerminal& terminal)
        : console_(console), terminal_(terminal) {}

    void show_screen() override { console_.show_screen(); }
    void handle_signals() override { terminal_.handle_signals(); }

  private:
    TextConsole& console_;
    PosixTerminal& terminal_;
};

} // namespace zorix
