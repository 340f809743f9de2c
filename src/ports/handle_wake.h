// What a printer port's wait for the printer does when a signal wakes it.
#pragma once

#include <chrono>

#include "console/program_end.h"
#include "printer/printer_wait.h"
#include "signals/signals.h"

namespace zorix {

// The wait's poll() saw the signals' wake: the program acts on them through `wait` at once (a
// stop gives the terminal back until the program is continued, a continue or a resize draws
// the screen again), and the time that took, read on `now`, is added to `deadline`, so that
// the time stopped does not count. A terminating signal ends the program (ProgramEnd).
template <class Now>
void handle_wake(PrinterWait& wait, std::chrono::steady_clock::time_point& deadline, Now now) {
    signals::drain_wake();
    const auto handling = now();
    wait.handle_signals();
    deadline += now() - handling;
    if (const int signal = signals::termination_signal()) throw signal_end(signal);
}

} // namespace zorix
