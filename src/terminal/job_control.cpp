#include "terminal/job_control.h"

#include <cerrno>
#include <termios.h>
#include <unistd.h>

#include "console/program_end.h"
#include "signals/signals.h"
#include "terminal/terminal_io.h"

namespace zorix {

bool in_foreground() {
    const pid_t foreground = tcgetpgrp(terminal_input);
    return foreground < 0 || foreground == getpgrp();
}

void wait_for_foreground() {
    for (;;) {
        if (const int signal = signals::termination_signal()) throw signal_end(signal);
        if (in_foreground()) return;
        // Setting the terminal's settings as they are: from the background, the kernel stops
        // the whole process group with SIGTTOU instead, checking and stopping in one step (a
        // `fg` that came first finds no stop), and the continue's handler ends the call with
        // EINTR. The settings are set only where nothing stops the group: SIGTTOU ignored.
        termios settings;
        if (tcgetattr(terminal_input, &settings) != 0) return;
        if (tcsetattr(terminal_input, TCSANOW, &settings) == 0) return;
        if (errno != EINTR) return; // EIO: a group no shell controls; taking over says so
        // Stopped and continued: a stop asked for meanwhile was this one, and the terminal
        // is taken over at its size of then. No signal is left behind.
        signals::take_stop();
        signals::take_continue();
        signals::take_resize();
    }
}

} // namespace zorix
