// The printer's waits beside the real terminal: the terminal's signals handled when one
// wakes the wait.
#pragma once

#include "platform/posix_terminal.h"
#include "printer/printer_wait.h"

namespace zorix {

class TerminalPrinterWait final : public PrinterWait {
  public:
    explicit TerminalPrinterWait(PosixTerminal& terminal) : terminal_(terminal) {}

    void handle_signals() override { terminal_.handle_signals(); }

  private:
    PosixTerminal& terminal_;
};

} // namespace zorix
