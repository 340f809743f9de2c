#include "terminal/posix_terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>

#include "console/program_end.h"
#include "signals/signals.h"
#include "terminal/terminal_io.h"
#include "terminal/terminal_refusal.h"

namespace zorix {

namespace {

using Clock = std::chrono::steady_clock;

bool is_named(const char* value, std::string_view name) {
    return value && std::string_view(value) == name;
}

std::string system_words() {
    return std::strerror(errno);
}

// The terminal cannot serve: the start-up message, then why, and nothing drawn.
[[noreturn]] void refuse(const std::string& reason) {
    throw ProgramEnd{exit_status::startup_failure,
                     "Error during run-time initialization\nzorix: " + reason};
}

} // namespace

std::unique_ptr<PosixTerminal> PosixTerminal::start(signals::Handlers& handlers) {
    const char* term = std::getenv("TERM");
    if (const auto refusal =
            terminal_refusal(isatty(terminal_input), isatty(terminal_output), term))
        refuse(refusal_words(*refusal, term));
    auto mode = TerminalMode::found(handlers);
    if (!mode) refuse("the terminal's settings cannot be read: " + system_words());
    const char* colorterm = std::getenv("COLORTERM");
    const TerminalAbilities abilities{is_named(colorterm, "truecolor") ||
                                      is_named(colorterm, "24bit")};
    std::unique_ptr<PosixTerminal> terminal(new PosixTerminal(*mode, abilities));
    bool taken = false;
    try {
        taken = terminal->take_over();
    } catch (const ProgramEnd&) {
        if (signals::termination_signal()) throw; // met while waiting in the background
        refuse("the terminal went away while it was set up");
    }
    if (!taken) refuse("the terminal refuses raw mode: " + system_words());
    return terminal;
}

PosixTerminal::~PosixTerminal() {
    restore();
}

bool PosixTerminal::take_over() {
    if (!mode_.take_over()) return false;
    screen_.redraw(std::string(take_over_sequence));
    return true;
}

// Acts on the flags the signal handlers set; no system call unless one came. A terminating
// signal is looked at again after a stop, since it may have come while stopped. The
// descriptors block again before the flags are looked at: a signal that comes after that
// makes them non-blocking once more, so that the next read or write returns at once.
void PosixTerminal::act_on_signals() {
    if (signals::take_wake()) {
        mode_.block_again();
        signals::drain_wake();
    }
    if (signals::take_continue()) {
        // Continued after a stop we did not see (SIGSTOP): the shell may have used the
        // terminal meanwhile, and may still have it (`bg`). A terminating signal that came
        // with the continue ends the program from here.
        if (!TerminalMode::in_foreground()) mode_.leave_to_shell();
        take_over();
    }
    if (const int signal = signals::termination_signal()) throw signal_end(signal);
    if (signals::take_stop()) {
        suspend();
        if (const int signal = signals::termination_signal()) throw signal_end(signal);
    }
    if (signals::take_resize()) screen_.redraw();
    if (signals::take_interrupt()) keys_.push(Key::ctrl_break());
}

// SIGTSTP from outside: the shell gets its terminal back while we are stopped, and until we
// are in its foreground again.
void PosixTerminal::suspend() {
    mode_.give_back();
    raise(SIGSTOP);
    // Continued: SIGCONT has been handled too.
    signals::take_continue();
    signals::drain_wake();
    if (!take_over()) terminal_gone();
}

// One read into the key queue: a paste takes as many reads as the terminal delivers it in.
// It blocks until something comes, unless a signal came since the flags were looked at.
void PosixTerminal::read_input() {
    char buffer[16384]; // more than a terminal delivers at once
    const ssize_t got = read(terminal_input, buffer, sizeof buffer);
    if (got > 0) {
        keys_.feed(std::string_view(buffer, std::size_t(got)));
        if (keys_.take_beeps()) screen_.beep();
        input_drained_ = std::size_t(got) < sizeof buffer;
        return;
    }
    if (got == 0) terminal_gone(); // end of input
    // A signal came: the caller looks at the flags.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
    terminal_gone(); // EIO: the terminal has gone
}

// Reads what has come within `timeout_ms` (0: what is there now), waking for a signal.
void PosixTerminal::poll_input(int timeout_ms) {
    pollfd fds[2] = {{terminal_input, POLLIN, 0}, {signals::wake_fd(), POLLIN, 0}};
    const int ready = poll(fds, 2, timeout_ms);
    if (ready == 0 && timeout_ms == 0) input_drained_ = true;
    if (ready <= 0) return;
    if (fds[1].revents) signals::drain_wake();
    if (fds[0].revents & POLLIN)
        read_input();
    else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))
        terminal_gone();
}

// Blocks until input, a signal or the timeout (-1: none); reads what came. Without a
// timeout the read itself waits, so that a key costs that one system call.
void PosixTerminal::wait_for_input(int timeout_ms) {
    screen_.ring_pending_bell();
    if (timeout_ms < 0)
        read_input();
    else
        poll_input(timeout_ms);
}

// Whether the queue holds a key for the console. A key whose rest did not come in time is
// taken as it stands by now; while the terminal is too small for the screen, keys wait.
bool PosixTerminal::key_ready() {
    keys_.take_overdue();
    if (keys_.take_beeps()) screen_.beep();
    return screen_.fits() && keys_.has_key();
}

// Whether a key is waiting, reading what has come when the queue holds none.
bool PosixTerminal::look_for_key() {
    act_on_signals();
    if (key_ready()) return true;
    if (std::exchange(input_drained_, false)) return false;
    poll_input(0);
    return key_ready();
}

void PosixTerminal::show(const Frame& frame) {
    if (mode_.taken())
        screen_.show(frame, key_ready());
    else
        screen_.keep(frame);
}

std::optional<Key> PosixTerminal::take_key() {
    if (!look_for_key()) return std::nullopt;
    return keys_.take();
}

Key PosixTerminal::wait_key() {
    for (;;) {
        act_on_signals();
        if (key_ready()) return keys_.take();
        wait_for_input(keys_.wait_timeout_ms());
    }
}

bool PosixTerminal::key_waiting() {
    return look_for_key();
}

void PosixTerminal::beep() {
    screen_.beep();
}

void PosixTerminal::pause(std::chrono::milliseconds duration) {
    const auto end = Clock::now() + duration;
    for (;;) {
        act_on_signals();
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) return;
        wait_for_input(int(left.count())); // keys typed meanwhile are queued
    }
}

void PosixTerminal::handle_signals() {
    if (mode_.taken()) act_on_signals();
}

void PosixTerminal::restore() {
    mode_.give_back();
}

} // namespace zorix
