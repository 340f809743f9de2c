/*
 * Turns signals into flags that ordinary code collects later. A Handlers object installs the
 * handlers and its destructor puts the earlier dispositions back; in between, each flagged signal
 * sets its flag and writes a byte to a pipe, so a poll on the read end wakes. Crash signals take
 * another path: they run the restore callback and are then raised again.
 */
#include "platform/signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace zorix::signals {

namespace {

constexpr int flagged[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT};
constexpr int crashes[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The dispositions the handlers replaced, put back at the end; a crash also takes its
// course from them.
struct sigaction previous_flagged[std::size(flagged)];
struct sigaction previous_crashes[std::size(crashes)];

volatile std::sig_atomic_t termination = 0;
std::atomic<bool> interrupt{false}, resize{false}, stop{false}, cont{false};
int pipe_fds[2] = {-1, -1};

void (*crash_restore)() = nullptr;

void on_signal(int number) {
    // write() may change errno, and the interrupted code may be about to read it.
    const int saved_errno = errno;
    switch (number) {
    case SIGINT:
        interrupt = true;
        break;
    case SIGWINCH:
        resize = true;
        break;
    case SIGTSTP:
        stop = true;
        break;
    case SIGCONT:
        cont = true;
        break;
    default:
        // The first one wins: SIGHUP followed by SIGTERM leaves SIGHUP.
        if (termination == 0) termination = number;
    }
    const char byte = 1;
    if (pipe_fds[1] >= 0) {
        const ssize_t written = write(pipe_fds[1], &byte, 1);
        (void)written; // a full pipe already wakes the waiter
    }
    errno = saved_errno;
}

// Puts the terminal back, then hands the signal to whoever handled it before by raising it
// again once this handler returns.
void on_crash_signal(int number) {
    if (crash_restore) crash_restore();
    // The earlier disposition must be back before the raise, or this handler would run again.
    for (std::size_t i = 0; i < std::size(crashes); ++i)
        if (crashes[i] == number) sigaction(number, &previous_crashes[i], nullptr);
    raise(number);
}

struct sigaction action_of(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    return action;
}

} // namespace

Handlers::Handlers() {
    // Made once, before any handler can run, and kept for later Handlers. Non-blocking, so a full
    // pipe cannot hang the handler and draining an empty one ends.
    if (pipe_fds[0] < 0 && pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) pipe_fds[0] = -1;
    const struct sigaction flag = action_of(on_signal);
    for (std::size_t i = 0; i < std::size(flagged); ++i)
        sigaction(flagged[i], &flag, &previous_flagged[i]);
    const struct sigaction crash = action_of(on_crash_signal);
    for (std::size_t i = 0; i < std::size(crashes); ++i)
        sigaction(crashes[i], &crash, &previous_crashes[i]);
}

Handlers::~Handlers() {
    for (std::size_t i = 0; i < std::size(flagged); ++i)
        sigaction(flagged[i], &previous_flagged[i], nullptr);
    for (std::size_t i = 0; i < std::size(crashes); ++i)
        sigaction(crashes[i], &previous_crashes[i], nullptr);
    crash_restore = nullptr;
}

void Handlers::on_crash(void (*restore)()) {
    crash_restore = restore;
}

int wake_fd() {
    return pipe_fds[0];
}

// Drain before taking the flags: in the other order, a signal arriving in between loses its
// wake-up byte while its flag stays set.
void drain_wake() {
    char buffer[64];
    while (pipe_fds[0] >= 0 && read(pipe_fds[0], buffer, sizeof buffer) > 0) {
    }
}

int termination_signal() {
    return termination;
}
// Reading and clearing are one atomic step, so no signal is lost between them; several before one
// call count as one.
bool take_interrupt() {
    return interrupt.exchange(false);
}
bool take_resize() {
    return resize.exchange(false);
}
bool take_stop() {
    return stop.exchange(false);
}
bool take_continue() {
    return cont.exchange(false);
}

} // namespace zorix::signals
