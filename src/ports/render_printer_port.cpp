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
#include <utility>
#include <vector>

#include "ports/file_conditions.h"
#include "ports/handle_wake.h"
#include "signals/signals.h"

extern char** environ;

namespace zorix {

namespace {

using namespace render_protocol;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Bytes go to the renderer in pieces of this size, and at each flush.
constexpr std::size_t batch_size = 4096;
constexpr std::size_t read_size = 64 * 1024;
// A renderer this far behind holds the job up, as a busy printer does.
constexpr std::size_t largest_backlog = 1024 * 1024;
// The largest answers: a status with its reason, and a job's PDF (the longest job ZORIX can
// print, 32,767 labels of 8 full lines, makes some 150 MB).
constexpr std::size_t largest_status = 64 * 1024;
constexpr std::size_t largest_job_pdf = 256 * 1024 * 1024;
// How long a renderer whose input is closed may take to end, and then one told to end.
constexpr milliseconds end_limit{200};
constexpr milliseconds terminate_limit{100};
constexpr milliseconds end_poll{10};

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

std::size_t largest_answer(Kind kind) {
    return kind == Kind::JobPdf ? largest_job_pdf : largest_status;
}

// Whether the process has ended, left unreaped so that its number, which is also its process
// group's, cannot be taken by another.
bool has_ended(pid_t process) {
    siginfo_t info{};
    return ::waitid(P_PID, id_t(process), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid == process;
}

bool ends_within(pid_t process, milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!has_ended(process)) {
        if (Clock::now() >= deadline) return false;
        ::usleep(std::chrono::microseconds(end_poll).count());
    }
    return true;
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
                                     PdfSubmitter submit, std::string program, PrinterWait& wait)
    : setting_(std::move(setting)), target_(target), path_(std::move(path)),
      submit_(std::move(submit)), program_(std::move(program)), wait_(wait) {}

RenderPrinterPort::~RenderPrinterPort() {
    stop();
}

std::optional<PrinterCondition> RenderPrinterPort::open() {
    std::optional<PrinterCondition> failure = start();
    if (!failure) {
        awaited_ = Kind::Ready;
        failure = exchange(answer_limit, Waiting::Running);
    }
    if (!failure)
        if (const Status status = decode_status(answer_->body); status.error != 0)
            failure = status_condition(status);
    if (failure) stop();
    return failure;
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
    // so it still writes what it was given when ZORIX is gone; and its process group is
    // what close() ends.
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
    // "--" first, so that a path that starts with a dash is read as one.
    std::vector<std::string> arguments = {program_, "--serve", target_name(target_), "--"};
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
    ++unconfirmed_;
    if (unsent_.size() < batch_size) return std::nullopt;
    queue_bytes();
    bool progress = false;
    if (auto failure = send_some(progress)) return failing(failure);
    if (outgoing_.size() - sent_ <= largest_backlog) return std::nullopt;
    return failing(exchange(answer_limit, Waiting::Running));
}

std::optional<PrinterCondition> RenderPrinterPort::flush() {
    if (socket_ < 0 || failed_ || !unwritten_) return std::nullopt;
    return failing(keep_output(answer_limit, Waiting::Running));
}

std::optional<PrinterCondition> RenderPrinterPort::finish(ProgramEnding ending) {
    if (socket_ < 0 || failed_) return std::nullopt;
    const auto limit =
        ending == ProgramEnding::Hurried ? hurried_limit : milliseconds(answer_limit);
    const std::size_t unconfirmed = unconfirmed_;
    const auto failure =
        unwritten_ || awaited_ ? failing(keep_output(limit, Waiting::Ending)) : std::nullopt;
    if (!failure) {
        kept_ = target_ != RenderTarget::CupsPdf;
        if (ending == ProgramEnding::Normal) report_lines_outside();
        return std::nullopt;
    }
    const std::string_view where =
        target_ == RenderTarget::CupsPdf ? "were not sent to the queue" : "are not in the file";
    // The renderer's reasons follow the setting, "printer SETTING: REASON"; a spooler's stand
    // on their own.
    std::string_view reason = failure->reason;
    if (const std::string prefix = condition(failure->code, "").reason; reason.starts_with(prefix))
        reason.remove_prefix(prefix.size());
    return condition(failure->code, "the last " + std::to_string(unconfirmed) + " bytes printed " +
                                        std::string(where) + ": " + std::string(reason));
}

void RenderPrinterPort::close() {
    stop();
}

void RenderPrinterPort::report_lines_outside() {
    queue(Kind::Check, Kind::Checked);
    if (exchange(answer_limit, Waiting::Ending)) return;
    const Status status = decode_status(answer_->body);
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

std::optional<PrinterCondition> RenderPrinterPort::keep_output(milliseconds limit,
                                                               Waiting waiting) {
    if (unwritten_) {
        queue_bytes();
        if (target_ == RenderTarget::CupsPdf)
            queue(Kind::Job, Kind::JobPdf);
        else
            queue(Kind::Write, Kind::Written);
        unwritten_ = false;
    }
    if (auto failure = exchange(limit, waiting)) return failure;
    const Status status = decode_status(answer_->body);
    if (status.error != 0) return status_condition(status);
    if (target_ == RenderTarget::CupsPdf) return submit_job(status);
    unconfirmed_ = 0;
    return std::nullopt;
}

std::optional<PrinterCondition> RenderPrinterPort::submit_job(const Status& status) {
    // A job that left no mark makes no print job.
    if (!status.rest.empty() && submit_)
        if (auto failure = submit_(status.rest)) return failure;
    unconfirmed_ = 0;
    return std::nullopt;
}

std::optional<PrinterCondition>
RenderPrinterPort::failing(std::optional<PrinterCondition> failure) {
    if (failure) failed_ = true;
    return failure;
}

void RenderPrinterPort::queue_bytes() {
    if (unsent_.empty()) return;
    outgoing_ += encode(Kind::Bytes, unsent_);
    unsent_.clear();
}

void RenderPrinterPort::queue(Kind request, Kind answer) {
    outgoing_ += encode(request, {});
    awaited_ = answer;
}

std::optional<PrinterCondition> RenderPrinterPort::exchange(milliseconds limit, Waiting waiting) {
    const bool running = waiting == Waiting::Running;
    auto deadline = Clock::now() + limit;
    bool shown = false;
    for (;;) {
        // The renderer taking bytes is progress; an answer must come whole within the limit.
        bool progress = false;
        if (auto failure = send_some(progress)) return failure;
        if (auto failure = receive()) return failure;
        const bool sending = sent_ < outgoing_.size();
        if (!sending && !awaited_) return std::nullopt;
        const auto now = Clock::now();
        if (progress) deadline = now + limit;
        const auto left = std::chrono::ceil<milliseconds>(deadline - now);
        if (left.count() <= 0) return silence(limit);
        // The program has to wait for the renderer: the screen as drawn is shown first.
        if (running && !std::exchange(shown, true)) wait_.show_screen();
        const short events = short(POLLIN | (sending ? POLLOUT : 0));
        pollfd fds[2] = {{socket_, events, 0}, {running ? signals::wake_fd() : -1, POLLIN, 0}};
        const int ready = ::poll(fds, 2, int(left.count()));
        if (ready > 0 && fds[1].revents != 0) handle_wake(wait_, deadline, Clock::now);
    }
}

std::optional<PrinterCondition> RenderPrinterPort::send_some(bool& progress) {
    while (sent_ < outgoing_.size()) {
        const ssize_t sent =
            ::send(socket_, outgoing_.data() + sent_, outgoing_.size() - sent_, MSG_NOSIGNAL);
        if (sent > 0) {
            sent_ += std::size_t(sent);
            progress = true;
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // What was taken is dropped once it is most of the queue.
            if (sent_ > outgoing_.size() / 2) {
                outgoing_.erase(0, sent_);
                sent_ = 0;
            }
            return std::nullopt;
        }
        return gone();
    }
    outgoing_.clear();
    sent_ = 0;
    return std::nullopt;
}

std::optional<PrinterCondition> RenderPrinterPort::receive() {
    for (;;) {
        // Each message must be the answer awaited, and no larger than such an answer can be.
        while (const auto header = reader_.header()) {
            if (!awaited_ || header->kind != *awaited_ ||
                header->length > largest_answer(header->kind))
                return broken();
            auto message = reader_.next();
            if (!message) break;
            // What comes after the answer (a renderer that ends, say) is for the next request.
            answer_ = std::move(message);
            awaited_.reset();
            return std::nullopt;
        }
        char buffer[read_size];
        const ssize_t got = ::read(socket_, buffer, sizeof buffer);
        if (got > 0) {
            reader_.take({buffer, std::size_t(got)});
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return std::nullopt;
        return gone();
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

PrinterCondition RenderPrinterPort::broken() const {
    return condition(ErrorCode::DeviceIoError, "a broken answer from zorix-render");
}

PrinterCondition RenderPrinterPort::silence(milliseconds limit) const {
    if (limit != answer_limit)
        return condition(ErrorCode::DeviceTimeout, "zorix-render did not answer in time");
    const std::string seconds = std::to_string(answer_limit.count()) + " seconds";
    if (sent_ < outgoing_.size())
        return condition(ErrorCode::DeviceTimeout, "zorix-render took nothing for " + seconds);
    return condition(ErrorCode::DeviceTimeout, "zorix-render did not answer for " + seconds);
}

void RenderPrinterPort::stop() {
    if (socket_ >= 0) {
        ::close(socket_);
        socket_ = -1;
    }
    if (renderer_ <= 0) return;
    // With its input closed the renderer writes what is left and ends; one that does not is
    // told to, and then ended, with whatever it started.
    if (!ends_within(renderer_, end_limit)) {
        ::kill(-renderer_, SIGTERM);
        ::kill(-renderer_, SIGCONT);
        if (!ends_within(renderer_, terminate_limit)) ::kill(-renderer_, SIGKILL);
    }
    ::kill(-renderer_, SIGKILL);
    ::waitpid(renderer_, nullptr, 0);
    renderer_ = -1;
}

} // namespace zorix
