#include "terminal/terminal_mode.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

#include "console/program_end.h"
#include "terminal/terminal_io.h"

namespace zorix {

namespace {

// Default colours, the terminal's own cursor shape, the cursor shown, the main screen.
constexpr std::string_view give_back_sequence = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l";

// What the signal handlers use; only async-signal-safe calls. `armed` while the terminal is
// taken: a signal that comes while it is given back leaves it alone.
termios found_settings;
int found_input_flags = 0;
int found_output_flags = 0;
volatile std::sig_atomic_t armed = 0;

// File status flags as found, with O_NONBLOCK on and off.
int non_blocking(int flags) {
    return flags | O_NONBLOCK;
}
int blocking(int flags) {
    return flags & ~O_NONBLOCK;
}

void make_waits_return() {
    if (!armed) return;
    fcntl(terminal_input, F_SETFL, non_blocking(found_input_flags));
    fcntl(terminal_output, F_SETFL, non_blocking(found_output_flags));
}

void restore_after_crash() {
    if (!armed) return;
    fcntl(terminal_output, F_SETFL, non_blocking(found_output_flags)); // no write may hang
    const ssize_t written =
        write(terminal_output, give_back_sequence.data(), give_back_sequence.size());
    (void)written; // nothing more can be done while crashing
    tcsetattr(terminal_input, TCSANOW, &found_settings);
    fcntl(terminal_input, F_SETFL, found_input_flags);
    fcntl(terminal_output, F_SETFL, found_output_flags);
}

termios raw_settings(termios settings) {
    settings.c_iflag &=
        ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    settings.c_oflag &= ~tcflag_t(OPOST);
    settings.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    settings.c_cflag &= ~tcflag_t(CSIZE | PARENB);
    settings.c_cflag |= CS8;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return settings;
}

} // namespace

std::optional<TerminalMode> TerminalMode::found(signals::Handlers& handlers) {
    TerminalMode mode;
    if (tcgetattr(terminal_input, &mode.saved_) != 0) return std::nullopt;
    mode.saved_input_flags_ = fcntl(terminal_input, F_GETFL);
    mode.saved_output_flags_ = fcntl(terminal_output, F_GETFL);
    found_settings = mode.saved_;
    found_input_flags = mode.saved_input_flags_;
    found_output_flags = mode.saved_output_flags_;
    handlers.on_crash(restore_after_crash);
    handlers.on_wake(make_waits_return);
    return mode;
}

bool TerminalMode::take_over() {
    const termios raw = raw_settings(saved_);
    for (;;) {
        if (const int signal = signals::termination_signal()) throw signal_end(signal);
        if (tcsetattr(terminal_input, TCSANOW, &raw) == 0) break;
        if (errno != EINTR) return false;
        // Stopped and continued: a stop asked for meanwhile was this one, and the terminal
        // is drawn at its size once taken over. No signal is left behind.
        signals::take_stop();
        signals::take_continue();
        signals::take_resize();
    }
    taken_ = true;
    block_again();
    armed = 1;
    return true;
}

bool TerminalMode::in_foreground() {
    const pid_t foreground = tcgetpgrp(terminal_input);
    return foreground < 0 || foreground == getpgrp();
}

void TerminalMode::leave_to_shell() {
    if (!std::exchange(taken_, false)) return;
    armed = 0;
    fcntl(terminal_input, F_SETFL, saved_input_flags_);
    fcntl(terminal_output, F_SETFL, saved_output_flags_);
}

void TerminalMode::block_again() {
    if (!taken_) return;
    fcntl(terminal_input, F_SETFL, blocking(saved_input_flags_));
    fcntl(terminal_output, F_SETFL, blocking(saved_output_flags_));
}

void TerminalMode::give_back() {
    if (!taken_) return;
    taken_ = false;
    armed = 0;
    // A terminal that reads nothing keeps the give-back sequence from blocking for ever.
    fcntl(terminal_output, F_SETFL, non_blocking(saved_output_flags_));
    write_to_terminal(give_back_sequence, WriteMode::GivingBack);
    tcsetattr(terminal_input, TCSANOW, &saved_);
    fcntl(terminal_input, F_SETFL, saved_input_flags_);
    fcntl(terminal_output, F_SETFL, saved_output_flags_);
}

} // namespace zorix
