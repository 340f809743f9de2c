#include "ports/device_printer_port.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#include <system_error>
#include <unistd.h>

#include "console/program_end.h"
#include "ports/handle_wake.h"
#include "ports/printer_setting.h"
#include "signals/signals.h"

namespace zorix {

namespace {

// Linux's printer status request, answered by the parallel (lp) and USB (usblp) drivers
// with the status lines of the parallel port.
constexpr unsigned long get_status_request = 0x060b;
constexpr int status_paper_out = 0x20; // active high
constexpr int status_select = 0x10;    // active high: clear means off line
constexpr int status_no_error = 0x08;  // active low: clear means a printer error

// Character device majors of the printer drivers: lp, and the USB printers 0-15 of major 180.
bool has_status_lines(dev_t device) {
    return major(device) == 6 || (major(device) == 180 && minor(device) < 16);
}

// While a printer that poll() calls ready still takes no byte, look again after a pause
// that starts short, for a printer that is busy a moment, and doubles up to a limit, so a
// printer that stays busy wakes the program only ten times a second.
constexpr std::chrono::milliseconds first_retry_pause{5};
constexpr std::chrono::milliseconds last_retry_pause{100};

// /dev/tty: whichever terminal is the program's own.
const dev_t own_terminal_device = makedev(5, 0);

struct ErrnoCondition {
    int error;
    ErrorCode code;
};
constexpr ErrnoCondition errno_conditions[] = {
    {ENOSPC, ErrorCode::OutOfPaper},       {ENODEV, ErrorCode::DeviceUnavailable},
    {ENXIO, ErrorCode::DeviceUnavailable}, {ENOENT, ErrorCode::DeviceUnavailable},
    {EACCES, ErrorCode::PermissionDenied}, {EPERM, ErrorCode::PermissionDenied},
    {EROFS, ErrorCode::PermissionDenied},  {EBUSY, ErrorCode::PermissionDenied},
};

std::optional<ErrorCode> errno_code(int error) {
    for (const auto& entry : errno_conditions)
        if (entry.error == error) return entry.code;
    return std::nullopt;
}

std::string system_words(int error) {
    return std::generic_category().message(error);
}

// "30 seconds", or the milliseconds of a limit shorter than a second.
std::string duration_words(std::chrono::milliseconds limit) {
    if (limit.count() % 1000 == 0) return std::to_string(limit.count() / 1000) + " seconds";
    return std::to_string(limit.count()) + " ms";
}

class SystemDeviceCalls final : public DeviceCalls {
  public:
    int open(const char* path, int flags) override { return ::open(path, flags); }
    int fstat(int fd, struct stat* info) override { return ::fstat(fd, info); }
    int isatty(int fd) override { return ::isatty(fd); }
    int tcgetattr(int fd, termios* mode) override { return ::tcgetattr(fd, mode); }
    int tcsetattr(int fd, const termios* mode) override { return ::tcsetattr(fd, TCSANOW, mode); }
    int get_status(int fd, int* status) override { return ::ioctl(fd, get_status_request, status); }
    ssize_t write(int fd, const void* data, std::size_t size) override {
        return ::write(fd, data, size);
    }
    int poll(pollfd* fds, nfds_t count, int timeout_ms) override {
        return ::poll(fds, count, timeout_ms);
    }
    int close(int fd) override { return ::close(fd); }
    std::chrono::steady_clock::time_point now() override {
        return std::chrono::steady_clock::now();
    }
};

} // namespace

DeviceCalls& system_device_calls() {
    static SystemDeviceCalls calls;
    return calls;
}

DevicePrinterPort::DevicePrinterPort(std::string path, std::chrono::milliseconds write_limit,
                                     DeviceCalls& calls, PrinterWait& wait)
    : path_(std::move(path)), write_limit_(write_limit), calls_(calls), wait_(wait) {}

DevicePrinterPort::~DevicePrinterPort() {
    close();
}

// A printer that is not there gets a word on what to try instead.
std::optional<PrinterCondition> DevicePrinterPort::open() {
    auto failure = open_device();
    if (failure && failure->code == ErrorCode::DeviceUnavailable)
        failure->reason += missing_printer_hint(path_);
    return failure;
}

std::optional<PrinterCondition> DevicePrinterPort::open_device() {
    // Never O_CREAT or O_TRUNC: a path that is not a device must be left as it is.
    fd_ = calls_.open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) return open_error(errno);

    struct stat info {};
    if (calls_.fstat(fd_, &info) != 0)
        return fail_open(condition(ErrorCode::DeviceUnavailable, system_words(errno)));
    if (!S_ISCHR(info.st_mode))
        return fail_open(condition(ErrorCode::DeviceUnavailable, "not a character device"));
    // The printer's raw mode and bytes would take over the screen ZORIX runs on.
    if (is_own_terminal(info.st_rdev))
        return fail_open(condition(ErrorCode::PermissionDenied, "this is ZORIX's own terminal"));
    has_status_ = has_status_lines(info.st_rdev);
    if (calls_.isatty(fd_)) return make_raw();
    return std::nullopt;
}

bool DevicePrinterPort::is_own_terminal(dev_t device) {
    if (device == own_terminal_device) return true;
    for (int standard_fd : {STDIN_FILENO, STDOUT_FILENO}) {
        struct stat info {};
        if (calls_.isatty(standard_fd) && calls_.fstat(standard_fd, &info) == 0 &&
            info.st_rdev == device)
            return true;
    }
    return false;
}

// A serial port or pseudo-terminal would translate line ends and eat control bytes.
std::optional<PrinterCondition> DevicePrinterPort::make_raw() {
    termios mode{};
    if (calls_.tcgetattr(fd_, &mode) != 0) return fail_open(open_error(errno));
    cfmakeraw(&mode);
    if (calls_.tcsetattr(fd_, &mode) != 0) return fail_open(open_error(errno));
    return std::nullopt;
}

PrinterCondition DevicePrinterPort::fail_open(PrinterCondition condition) {
    close();
    return condition;
}

// A device that cannot be opened or set up is unavailable, unless its error says more.
PrinterCondition DevicePrinterPort::open_error(int error) const {
    return condition(errno_code(error).value_or(ErrorCode::DeviceUnavailable), system_words(error));
}

PrinterCondition DevicePrinterPort::condition(ErrorCode code, std::string_view reason) const {
    return {code, "printer " + path_ + ": " + std::string(reason)};
}

std::optional<PrinterCondition> DevicePrinterPort::write_byte(std::uint8_t byte) {
    // The clock is read and the screen shown only once the printer is busy, so a byte taken
    // at once costs one write().
    std::optional<std::chrono::steady_clock::time_point> deadline;
    bool device_said_ready = false;
    auto retry_pause = first_retry_pause;
    for (;;) {
        const ssize_t written = calls_.write(fd_, &byte, 1);
        if (written == 1) return std::nullopt;
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return write_condition(errno);
        // The printer is busy: wait for it, up to the limit, with the screen up to date.
        if (!deadline) {
            wait_.show_screen();
            deadline = calls_.now() + write_limit_;
        }
        const auto left = *deadline - calls_.now();
        if (left <= left.zero())
            return status_condition().value_or(condition(
                ErrorCode::DeviceTimeout, "took no byte for " + duration_words(write_limit_)));
        if (!device_said_ready) {
            device_said_ready = wait_for_device(true, left, *deadline);
            continue;
        }
        // Some drivers call themselves ready at every poll(); then only the time tells.
        wait_for_device(false, std::min<std::chrono::steady_clock::duration>(left, retry_pause),
                        *deadline);
        retry_pause = std::min(retry_pause * 2, last_retry_pause);
        device_said_ready = false;
    }
}

bool DevicePrinterPort::wait_for_device(bool ask_device, std::chrono::steady_clock::duration limit,
                                        std::chrono::steady_clock::time_point& deadline) {
    const auto timeout = std::chrono::ceil<std::chrono::milliseconds>(limit);
    pollfd fds[2] = {{ask_device ? fd_ : -1, POLLOUT, 0}, {signals::wake_fd(), POLLIN, 0}};
    const int ready = calls_.poll(fds, 2, static_cast<int>(timeout.count()));
    if (ready > 0 && fds[1].revents != 0)
        handle_wake(wait_, deadline, [this] { return calls_.now(); });
    // SIGTERM, SIGHUP and SIGQUIT end the program at once, even while the printer is busy.
    if (const int signal = signals::termination_signal()) throw signal_end(signal);
    return ready > 0 && fds[0].revents != 0;
}

std::optional<PrinterCondition> DevicePrinterPort::status_condition() {
    int status = 0;
    if (!has_status_ || calls_.get_status(fd_, &status) != 0) return std::nullopt;
    if (status & status_paper_out)
        return condition(ErrorCode::OutOfPaper, "the printer reports paper out");
    if (!(status & status_select))
        return condition(ErrorCode::DeviceTimeout, "the printer is off line");
    if (!(status & status_no_error))
        return condition(ErrorCode::DeviceFault, "the printer reports an error");
    return std::nullopt;
}

PrinterCondition DevicePrinterPort::write_condition(int error) {
    if (const auto code = errno_code(error)) return condition(*code, system_words(error));
    return status_condition().value_or(condition(ErrorCode::DeviceIoError, system_words(error)));
}

void DevicePrinterPort::close() {
    if (fd_ < 0) return;
    calls_.close(fd_);
    fd_ = -1;
}

} // namespace zorix
