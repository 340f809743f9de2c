#include "terminal/terminal_mode.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "terminal/terminal_io.h"

namespace zorix {

namespace {

// Default colours, the terminal's own cursor shape, the cursor shown, the main screen.
constexpr std::string_view give_back_sequence = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l";

// What a crash handler puts back; only async-signal-safe calls use them.
termios crash_settings;
int crash_input_flags = 0;
int crash_output_flags = 0;
volatile std::sig_atomic_t crash_armed = 0;

void restore_after_crash() {
    if (!crash_armed) return;
    const ssize_t written =
        write(terminal_output, give_back_sequence.data(), give_back_sequence.size());
    (void)written; // nothing more can be done while crashing
    tcsetattr(terminal_input, TCSANOW, &crash_settings);
    fcntl(terminal_input, F_SETFL, crash_input_flags);
    fcntl(terminal_output, F_SETFL, crash_output_flags);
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
    crash_settings = mode.saved_;
    crash_input_flags = mode.saved_input_flags_;
    crash_output_flags = mode.saved_output_flags_;
    handlers.on_crash(restore_after_crash);
    return mode;
}

bool TerminalMode::take_over() {
    const termios raw = raw_settings(saved_);
    if (tcsetattr(terminal_input, TCSANOW, &raw) != 0) return false;
    fcntl(terminal_input, F_SETFL, saved_input_flags_ | O_NONBLOCK);
    fcntl(terminal_output, F_SETFL, saved_output_flags_ | O_NONBLOCK);
    taken_ = true;
    crash_armed = 1;
    return true;
}

void TerminalMode::give_back() {
    if (!taken_) return;
    taken_ = false;
    crash_armed = 0;
    write_to_terminal(give_back_sequence, WriteMode::GivingBack);
    tcsetattr(terminal_input, TCSANOW, &saved_);
    fcntl(terminal_input, F_SETFL, saved_input_flags_);
    fcntl(terminal_output, F_SETFL, saved_output_flags_);
}

} // namespace zorix
