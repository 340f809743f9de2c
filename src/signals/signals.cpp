#include "signals/signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace zorix::signals {

namespace {

// Keys and window events of the terminal, and the two halves of a stop.
constexpr int terminal_signals[] = {SIGINT, SIGWINCH, SIGTSTP, SIGCONT};
// Every other signal whose default action ends the process without a core dump, besides the
// real-time signals: each ends the program in order, the terminal given back.
constexpr int terminating[] = {SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,  SIGALRM,
                               SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
// Those whose default action dumps core: the terminal is given back, then the signal takes
// its course (the default action, or a sanitizer's report).
constexpr int crashes[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS, SIGXCPU};

volatile std::sig_atomic_t termination = 0;
volatile std::sig_atomic_t stop_asked = 0;
bool without_screen = false;
std::atomic<bool> interrupt{false}, resize{false}, stop{false}, cont{false}, woken{false};
int pipe_fds[2] = {-1, -1};

void (*crash_restore)() = nullptr;
void (*volatile wake_hook)() = nullptr;

// A plain load first: the key path looks at every flag for every key, and one is almost
// never set.
bool take(std::atomic<bool>& flag) {
    return flag.load(std::memory_order_relaxed) && flag.exchange(false);
}

// The dispositions the handlers replaced, put back at the end; a crash also takes its
// course from them.
struct sigaction previous[NSIG];
bool replaced[NSIG];

void on_signal(int number) {
    const int saved_errno = errno;
    if (without_screen && (number == SIGINT || number == SIGTERM) && stop_asked == 0) {
        stop_asked = number;
        errno = saved_errno;
        return;
    }
    switch (number) {
    case SIGWINCH:
        resize = true;
        break;
    case SIGTSTP:
        stop = true;
        break;
    case SIGCONT:
        cont = true;
        break;
    case SIGINT:
        if (!without_screen) {
            interrupt = true;
            break;
        }
        // Without the screen there is no Ctrl+Break: a second SIGINT ends the program.
        [[fallthrough]];
    default:
        if (termination == 0) termination = number;
    }
    woken = true;
    if (void (*wake)() = wake_hook) wake();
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
    sigaction(number, &previous[number], nullptr);
    raise(number);
}

// Without SA_RESTART: a read or write that blocks returns EINTR when a signal comes.
void replace(int number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    replaced[number] = sigaction(number, &action, &previous[number]) == 0;
}

} // namespace

Handlers::Handlers(Use use) {
    if (pipe_fds[0] < 0 && pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) pipe_fds[0] = -1;
    without_screen = use == Use::Batch;
    if (without_screen)
        replace(SIGINT, on_signal);
    else
        for (int number : terminal_signals)
            replace(number, on_signal);
    for (int number : terminating)
        replace(number, on_signal);
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number)
        replace(number, on_signal);
    for (int number : crashes)
        replace(number, on_crash_signal);
    // A write to a pipe whose reader has gone (standard error, at the end) fails with EPIPE
    // instead of ending the program with another status; and a write past the file size
    // limit (a capture) fails with EFBIG, reported as a full disk is.
    replace(SIGPIPE, SIG_IGN);
    replace(SIGXFSZ, SIG_IGN);
}

Handlers::~Handlers() {
    for (int number = 1; number < NSIG; ++number)
        if (std::exchange(replaced[number], false)) sigaction(number, &previous[number], nullptr);
    crash_restore = nullptr;
    wake_hook = nullptr;
}

void Handlers::on_crash(void (*restore)()) {
    crash_restore = restore;
}

void Handlers::on_wake(void (*wake)()) {
    wake_hook = wake;
}

int wake_fd() {
    return pipe_fds[0];
}

void drain_wake() {
    char buffer[64];
    while (pipe_fds[0] >= 0 && read(pipe_fds[0], buffer, sizeof buffer) > 0) {
    }
}

int termination_signal() {
    return termination;
}
int stopping_signal() {
    return stop_asked != 0 ? stop_asked : termination;
}
bool take_interrupt() {
    return take(interrupt);
}
bool take_resize() {
    return take(resize);
}
bool take_stop() {
    return take(stop);
}
bool take_continue() {
    return take(cont);
}
bool take_wake() {
    return take(woken);
}

} // namespace zorix::signals
