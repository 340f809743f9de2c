#include "platform/signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace zorix::signals {

namespace {

volatile std::sig_atomic_t termination = 0;
std::atomic<bool> interrupt{false}, resize{false}, stop{false}, cont{false};
int pipe_fds[2] = {-1, -1};

constexpr int handled[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT};
constexpr int crashes[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void (*crash_restore)() = nullptr;
struct sigaction previous_crash_actions[std::size(crashes)];

void on_signal(int number) {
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
        if (termination == 0) termination = number;
    }
    const char byte = 1;
    if (pipe_fds[1] >= 0) {
        const ssize_t written = write(pipe_fds[1], &byte, 1);
        (void)written; // a full pipe already wakes the waiter
    }
    errno = saved_errno;
}

// Puts the terminal back, then hands the signal to whoever handled it before (the
// default action, or a sanitizer's report) by raising it again once this handler returns.
void on_crash_signal(int number) {
    if (crash_restore) crash_restore();
    for (std::size_t i = 0; i < std::size(crashes); ++i)
        if (crashes[i] == number) sigaction(number, &previous_crash_actions[i], nullptr);
    raise(number);
}

} // namespace

void on_crash(void (*restore)()) {
    const bool first = crash_restore == nullptr;
    crash_restore = restore;
    if (!first) return;
    struct sigaction action {};
    action.sa_handler = on_crash_signal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(crashes); ++i)
        sigaction(crashes[i], &action, &previous_crash_actions[i]);
}

void install() {
    if (pipe_fds[0] < 0 && pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) pipe_fds[0] = -1;
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (int number : handled)
        sigaction(number, &action, nullptr);
}

void uninstall() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int number : handled)
        sigaction(number, &action, nullptr);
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
