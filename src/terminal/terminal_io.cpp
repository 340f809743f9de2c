/*
 * Writes in a loop that sleeps in poll only when the terminal takes no more, and turns a
 * terminating signal or a lost terminal into a thrown program end.
 */
#include "terminal/terminal_io.h"

#include <cerrno>
#include <csignal>
#include <poll.h>

#include "console/program_end.h"
#include "signals/signals.h"

namespace zorix {

namespace {

// How long giving the terminal back may wait for a terminal that reads nothing.
constexpr int give_back_wait_ms = 1000;

} // namespace

bool write_to_terminal(std::string_view bytes, WriteMode mode) {
    while (!bytes.empty()) {
        const ssize_t written = write(terminal_output, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(std::size_t(written));
            continue;
        }
        const bool running = mode == WriteMode::Running;
        // Comes before the EINTR retry: otherwise a write interrupted by a terminating signal
        // would simply be entered again.
        if (running && signals::termination_signal())
            throw signal_end(signals::termination_signal());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd fds[2] = {{terminal_output, POLLOUT, 0}, {signals::wake_fd(), POLLIN, 0}};
            // While giving back, only the output is polled, so fds[1].revents keeps its initial 0;
            // the timeout, and so a result of 0, belongs to that mode alone.
            const int ready = poll(fds, running ? 2 : 1, running ? -1 : give_back_wait_ms);
            if (ready == 0) return false;
            if (fds[1].revents) signals::drain_wake(); // the flags stay for the next wait
            continue;
        }
        if (running) terminal_gone();
        return false;
    }
    return true;
}

void terminal_gone() {
    throw signal_end(SIGHUP);
}

} // namespace zorix
