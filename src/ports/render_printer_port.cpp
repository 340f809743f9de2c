#include "ports/render_printer_port.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "console/program_end.h"
#include "ports/file_conditions.h"
#include "signals/signals.h"

extern char** environ;

namespace zorix {

namespace {

using namespace render_protocol;
using Clock = std::chrono::steady_clock;

// Bytes go to the renderer in pieces of this size, and at each flush.
constexpr std::size_t batch_size = 4096;
constexpr std::size_t read_size = 64 * 1024;
// How long a renderer that was told to end may take before it is stopped.
constexpr auto end_limit = std::chrono::seconds(5);
constexpr auto end_poll = std::chrono::milliseconds(10);

const char* target_name(RenderTarget target) {
    switch (target) {
    case RenderTarget::Pdf:
        return "pdf";
    case RenderTarget::Png:
        return "png";
    case RenderTarget::CupsPdf:
        return "jobs";
    }
    return "";
}

// Waits for `events` on `fd` until `deadline`; a terminating signal ends the program at once,
// unless the program is ending already (`for_close`).
bool wait_for(int fd, short events, Clock::time_point deadline, bool for_close) {
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd fds[2] = {{fd, events, 0}, {for_close ? -1 : signals::wake_fd(), POLLIN, 0}};
        const int ready = ::poll(fds, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) return false;
        if (ready > 0 && fds[1].revents != 0) signals::drain_wake();
        if (const int signal = signals::termination_signal(); signal && !for_close)
            throw ProgramEnd{exit_status::signal_base + signal, {}};
        if (ready > 0 && fds[0].revents != 0) return true;
    }
}

} // namespace

std::string renderer_program() {
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        std::string beside(self, std::size_t(length));
        beside = beside.substr(0, beside.rfind('/') + 1) + "zorix-render";
        // One that is there but cannot be run is still the one meant: its error is reported.
        if (::access(beside.c_str(), X_OK) == 0 || errno != ENOENT) return beside;
    }
#ifdef ZORIX_INSTALLED_RENDERER
    return ZORIX_INSTALLED_RENDERER;
#else
    return "zorix-render";
#endif
}

RenderPrinterPort::RenderPrinterPort(std::string setting, RenderTarget target, std::string path,
                                     PdfSubmitter submit, std::string program)
    : setting_(std::move(setting)), target_(target), path_(std::move(path)),
      submit_(std::move(submit)), program_(std::move(program)) {}

RenderPrinterPort::~RenderPrinterPort() {
    stop();
}

std::optional<PrinterCondition> RenderPrinterPort::open() {
    if (const auto failure = start()) {
        stop();
        return failure;
    }
    const auto ready = answer(true);
    if (!ready || ready->kind != Kind::Ready) {
        const PrinterCondition failure = gone();
        stop();
        return failure;
    }
    if (const Status status = decode_status(ready->body); status.error != 0) {
        const PrinterCondition failure = status_condition(status);
        stop();
        return failure;
    }
    return std::nullopt;
}

std::optional<PrinterCondition> RenderPrinterPort::start() {
    if (path_.empty() && target_ != RenderTarget::CupsPdf)
        return condition(ErrorCode::DeviceUnavailable, "no file named");
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return condition(ErrorCode::DeviceIoError, std::strerror(errno));
    socket_ = ends[0];
    ::fcntl(socket_, F_SETFL, O_NONBLOCK);

    // The renderer speaks on its standard input and output, keeps quiet on the screen's
    // standard error, and has a session of its own: the terminal's hangup is not its end,
    // so it still writes what it was given when ZORIX is gone.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    std::vector<std::string> arguments = {program_, "--serve", target_name(target_)};
    if (target_ != RenderTarget::CupsPdf) arguments.push_back(path_);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int error =
        ::posix_spawn(&renderer_, program_.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[1]);
    if (error != 0) {
        renderer_ = -1;
        return condition(ErrorCode::DeviceUnavailable,
                         "cannot start " + program_ + ": " + std::strerror(error));
    }
    return std::nullopt;
}

std::optional<PrinterCondition> RenderPrinterPort::write_byte(std::uint8_t byte) {
    unsent_.push_back(static_cast<char>(byte));
    unwritten_ = true;
    if (unsent_.size() < batch_size) return std::nullopt;
    queue_bytes();
    return hand_over(false);
}

std::optional<PrinterCondition> RenderPrinterPort::flush() {
    if (socket_ < 0) return std::nullopt;
    if (target_ == RenderTarget::CupsPdf) return unwritten_ ? submit_job() : std::nullopt;
    if (unwritten_) {
        queue_bytes();
        queue(Kind::Write);
        ++writes_unanswered_;
        unwritten_ = false;
    }
    if (const auto failure = hand_over(false)) return failure;
    return take_written(false);
}

std::optional<PrinterCondition> RenderPrinterPort::submit_job() {
    unwritten_ = false;
    queue_bytes();
    queue(Kind::Job);
    if (const auto failure = hand_over(true)) return failure;
    const auto pdf = answer(true);
    if (!pdf || pdf->kind != Kind::JobPdf) return gone();
    const Status status = decode_status(pdf->body);
    if (status.error != 0) return status_condition(status);
    // A job that left no mark makes no print job.
    if (status.rest.empty() || !submit_) return std::nullopt;
    return submit_(status.rest);
}

std::optional<PrinterCondition> RenderPrinterPort::take_written(bool wait) {
    std::optional<PrinterCondition> first_failure;
    while (writes_unanswered_ > 0) {
        const auto written = answer(wait);
        if (!written) {
            if (wait || ended_) return gone();
            break;
        }
        --writes_unanswered_;
        const Status status = decode_status(written->body);
        if (written->kind != Kind::Written) return gone();
        if (status.error != 0 && !first_failure) first_failure = status_condition(status);
    }
    if (first_failure) failed_ = true;
    return first_failure;
}

void RenderPrinterPort::close() {
    if (socket_ < 0) return;
    closing_ = true;
    std::optional<PrinterCondition> failure;
    if (target_ == RenderTarget::CupsPdf) {
        if (unwritten_) failure = submit_job();
    } else {
        if (unwritten_) {
            queue_bytes();
            queue(Kind::Write);
            ++writes_unanswered_;
        }
        failure = hand_over(true);
        if (!failure) failure = take_written(true);
    }
    if (failure && !failed_)
        std::fprintf(stderr, "zorix: the last output was not kept: %s\n", failure->reason.c_str());
    if (!failure) report_lines_outside();
    kept_ = !failure && !failed_ && target_ != RenderTarget::CupsPdf;
    stop();
}

void RenderPrinterPort::report_lines_outside() {
    queue(Kind::Check);
    if (hand_over(true)) return;
    const auto checked = answer(true);
    if (!checked || checked->kind != Kind::Checked) return;
    const Status status = decode_status(checked->body);
    const std::string count(status.rest);
    if (status.error != 0 || count.empty() || count == "0") return;
    const char* stock = std::getenv("ZORIX_STOCK");
    const bool one = count == "1";
    std::string shown;
    if (target_ == RenderTarget::Pdf) shown = ", drawn in red in " + path_;
    if (target_ == RenderTarget::Png) shown = ", drawn in red in the images of " + path_;
    std::fprintf(stderr,
                 "zorix: %s printed %s%s\n"
                 "zorix: to list %s, print the same to a capture with ZORIX_LPT1=file:CAPTURE, "
                 "then run: zorix-render --stock %s --check CAPTURE\n",
                 count.c_str(),
                 one ? "line fell outside its label" : "lines fell outside their labels",
                 shown.c_str(), one ? "it" : "them", stock ? stock : "");
}

// The PDF, or the first page's image, named as zorix-render names them: "labels.png" gives
// "labels-1.png", and a name without ".png" gets it.
std::string RenderPrinterPort::labels_place() const {
    if (!kept_) return {};
    std::filesystem::path file = std::filesystem::absolute(path_).lexically_normal();
    if (target_ == RenderTarget::Pdf) return file.string();
    std::string first_page = file.string();
    if (first_page.ends_with(".png")) first_page.resize(first_page.size() - 4);
    return first_page + "-1.png, one image a page";
}

void RenderPrinterPort::queue_bytes() {
    if (unsent_.empty()) return;
    outgoing_ += encode(Kind::Bytes, unsent_);
    unsent_.clear();
}

void RenderPrinterPort::queue(Kind request) {
    outgoing_ += encode(request, {});
}

std::optional<PrinterCondition> RenderPrinterPort::hand_over(bool wait) {
    const auto deadline = Clock::now() + answer_limit;
    while (sent_ < outgoing_.size()) {
        const ssize_t sent =
            ::send(socket_, outgoing_.data() + sent_, outgoing_.size() - sent_, MSG_NOSIGNAL);
        if (sent > 0) {
            sent_ += std::size_t(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A busy renderer takes the rest at a later call.
            if (!wait) return std::nullopt;
            if (wait_for(socket_, POLLOUT, deadline, closing_)) continue;
            return condition(ErrorCode::DeviceTimeout, "zorix-render takes nothing");
        }
        return gone();
    }
    outgoing_.clear();
    sent_ = 0;
    return std::nullopt;
}

std::optional<Message> RenderPrinterPort::answer(bool wait) {
    const auto deadline = Clock::now() + answer_limit;
    for (;;) {
        if (auto message = reader_.next()) return message;
        char buffer[read_size];
        const ssize_t got = ::read(socket_, buffer, sizeof buffer);
        if (got > 0) {
            reader_.take({buffer, std::size_t(got)});
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        const bool later = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        if (!later) ended_ = true;
        if (!later || !wait || !wait_for(socket_, POLLIN, deadline, closing_)) return std::nullopt;
    }
}

PrinterCondition RenderPrinterPort::condition(ErrorCode code, std::string_view reason) const {
    return {code, "printer " + setting_ + ": " + std::string(reason)};
}

PrinterCondition RenderPrinterPort::status_condition(const Status& status) const {
    return condition(file_error_code(status.error), status.rest);
}

PrinterCondition RenderPrinterPort::gone() const {
    return condition(ErrorCode::DeviceIoError, "zorix-render ended unexpectedly");
}

void RenderPrinterPort::stop() {
    if (socket_ >= 0) {
        ::close(socket_);
        socket_ = -1;
    }
    if (renderer_ > 0) {
        // With its input closed the renderer writes what is left and ends.
        const auto deadline = Clock::now() + end_limit;
        while (::waitpid(renderer_, nullptr, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                ::kill(renderer_, SIGKILL);
                ::waitpid(renderer_, nullptr, 0);
                break;
            }
            ::usleep(std::chrono::microseconds(end_poll).count());
        }
        renderer_ = -1;
    }
}

} // namespace zorix
