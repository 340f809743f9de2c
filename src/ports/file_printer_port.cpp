#include "ports/file_printer_port.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "console/program_end.h"
#include "ports/file_conditions.h"
#include "ports/handle_wake.h"
#include "signals/signals.h"

namespace zorix {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A job is written in pieces of at most this size.
constexpr std::size_t largest_piece = 1024 * 1024;
// While another program holds the lock, look again after a pause that starts short and
// doubles up to a limit.
constexpr milliseconds first_lock_pause{5};
constexpr milliseconds last_lock_pause{100};

} // namespace

std::optional<PrinterCondition> FilePrinterPort::open() {
    // Not blocking at the open, so that a pipe nobody reads is refused at once.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC | O_NONBLOCK,
                 0666);
    if (fd_ < 0) return condition(errno);
    // A capture never goes to a terminal: that may be ZORIX's own screen.
    if (::isatty(fd_)) {
        close();
        return condition(ErrorCode::PermissionDenied, "a terminal, not a file");
    }
    struct stat info {};
    whole_jobs_ = ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
    ::fcntl(fd_, F_SETFL, O_APPEND);
    return std::nullopt;
}

std::optional<PrinterCondition> FilePrinterPort::write_byte(std::uint8_t byte) {
    if (!whole_jobs_) return write_stream_byte(byte);
    job_.push_back(static_cast<char>(byte));
    ++job_length_;
    if (job_.size() < largest_piece) return std::nullopt;
    return write_collected(lock_limit, Waiting::Running);
}

std::optional<PrinterCondition> FilePrinterPort::write_stream_byte(std::uint8_t byte) {
    for (;;) {
        const ssize_t written = ::write(fd_, &byte, 1);
        if (written == 1) return std::nullopt;
        if (written < 0 && errno == EINTR) {
            // A pipe whose reader is slow: a terminating signal still ends the program.
            if (const int signal = signals::termination_signal()) throw signal_end(signal);
            continue;
        }
        return condition(written < 0 ? errno : EIO);
    }
}

std::optional<PrinterCondition> FilePrinterPort::flush() {
    return end_job(lock_limit, Waiting::Running);
}

std::optional<PrinterCondition> FilePrinterPort::finish(ProgramEnding ending) {
    const std::size_t unwritten = job_length_;
    const auto failure =
        end_job(ending == ProgramEnding::Hurried ? hurried_lock_limit : milliseconds(lock_limit),
                Waiting::Ending);
    if (!failure) return std::nullopt;
    // The reason after the port's own "printer file:PATH: ", which the new one has again.
    const std::string prefix = condition(failure->code, "").reason;
    return condition(failure->code, "the last " + std::to_string(unwritten) +
                                        " bytes printed are not in the file: " +
                                        failure->reason.substr(prefix.size()));
}

std::optional<PrinterCondition> FilePrinterPort::end_job(milliseconds limit, Waiting waiting) {
    if (fd_ < 0 || (job_.empty() && !in_job_)) return std::nullopt;
    auto failure = write_collected(limit, waiting);
    if (in_job_) ::flock(fd_, LOCK_UN);
    in_job_ = false;
    job_length_ = 0;
    return failure;
}

std::optional<PrinterCondition> FilePrinterPort::write_collected(milliseconds limit,
                                                                 Waiting waiting) {
    if (!in_job_) {
        if (auto failure = lock(limit, waiting)) {
            job_.clear();
            return failure;
        }
        in_job_ = true;
        job_start_ = ::lseek(fd_, 0, SEEK_END);
    }
    std::string_view rest = job_;
    while (!rest.empty()) {
        const ssize_t written = ::write(fd_, rest.data(), rest.size());
        if (written > 0) {
            rest.remove_prefix(std::size_t(written));
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        const int error = written < 0 ? errno : EIO;
        // The file holds whole jobs only: what was written of this one goes again. Where
        // even that fails, the write's own failure is the one to report.
        if (job_start_ >= 0 && ::ftruncate(fd_, job_start_) != 0) {
        }
        job_.clear();
        return condition(error);
    }
    job_.clear();
    return std::nullopt;
}

std::optional<PrinterCondition> FilePrinterPort::lock(milliseconds limit, Waiting waiting) {
    const bool running = waiting == Waiting::Running;
    auto deadline = Clock::now() + limit;
    auto pause = first_lock_pause;
    for (bool shown = false;; pause = std::min(pause * 2, last_lock_pause)) {
        // A file system without locks still takes the job.
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR))
            return std::nullopt;
        const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return condition(ErrorCode::DeviceTimeout,
                             limit == lock_limit
                                 ? "locked by another program for " +
                                       std::to_string(lock_limit.count()) + " seconds"
                                 : "locked by another program");
        // Another run writes a job: the screen as drawn is shown while this one waits.
        if (running && !std::exchange(shown, true)) wait_.show_screen();
        pollfd wake{running ? signals::wake_fd() : -1, POLLIN, 0};
        if (::poll(&wake, 1, int(std::min(left, pause).count())) > 0)
            handle_wake(wait_, deadline, Clock::now);
    }
}

void FilePrinterPort::close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    in_job_ = false;
}

PrinterCondition FilePrinterPort::condition(int error) const {
    return condition(file_error_code(error), std::strerror(error));
}

PrinterCondition FilePrinterPort::condition(ErrorCode code, std::string_view reason) const {
    return {code, "printer file:" + path_ + ": " + std::string(reason)};
}

} // namespace zorix
