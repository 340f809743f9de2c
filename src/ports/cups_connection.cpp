#ifdef ZORIX_HAVE_CUPS

#include "ports/cups_connection.h"

#include <sys/socket.h>
#include <utility>

#include "signals/signals.h"

namespace zorix {
namespace {

using Clock = std::chrono::steady_clock;

// How often a wait on the server looks at the clock and the signals.
constexpr double look_interval_seconds = 0.25;
constexpr std::chrono::milliseconds connect_attempt{250};

} // namespace

bool CupsConnection::open() {
    if (http_) return true;
    start_waiting();
    for (;;) {
        const auto attempt = Clock::now();
        http_ = cups_.httpConnect2(cups_.cupsServer(), cups_.ippPort(), nullptr, AF_UNSPEC,
                                   cups_.cupsEncryption(), 1,
                                   static_cast<int>(connect_attempt.count()), nullptr);
        if (http_) break;
        // Refused at once: there is no server to wait for.
        if (Clock::now() - attempt < connect_attempt) return false;
        if (!keep_waiting()) return false;
    }
    cups_.httpSetTimeout(http_, look_interval_seconds, on_silence, this);
    return true;
}

void CupsConnection::close() {
    if (http_) cups_.httpClose(http_);
    http_ = nullptr;
}

void CupsConnection::start_waiting() {
    deadline_ = Clock::now() + answer_limit_;
    gave_up_ = false;
    screen_shown_ = false;
}

void CupsConnection::end_program_if_met() {
    if (program_end_) std::rethrow_exception(std::exchange(program_end_, nullptr));
}

// Called by libcups whenever a wait on the server has gone on for the look interval:
// nonzero to wait on.
int CupsConnection::on_silence(http_t*, void* connection) {
    return static_cast<CupsConnection*>(connection)->keep_waiting();
}

bool CupsConnection::keep_waiting() {
    attend_program();
    if (!program_end_ && signals::termination_signal() == 0 && Clock::now() < deadline_)
        return true;
    gave_up_ = true;
    return false;
}

// The server keeps the program waiting: the screen is shown, once a wait, and a stop, a
// continue or a resize acts at once; the time stopped is not counted. libcups calls in from
// C, which no exception may cross: an end of the program met here is kept for
// end_program_if_met().
void CupsConnection::attend_program() {
    if (program_end_ || signals::termination_signal()) return;
    const auto start = Clock::now();
    try {
        if (!std::exchange(screen_shown_, true)) wait_.show_screen();
        wait_.handle_signals();
    } catch (...) {
        program_end_ = std::current_exception();
    }
    deadline_ += Clock::now() - start;
}

} // namespace zorix

#endif // ZORIX_HAVE_CUPS
