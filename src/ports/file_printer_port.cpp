#include "ports/file_printer_port.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "console/program_end.h"
#include "ports/file_conditions.h"
#include "signals/signals.h"

namespace zorix {

std::optional<PrinterCondition> FilePrinterPort::open() {
    // Not blocking at the open, so that a pipe nobody reads is refused at once.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC | O_NONBLOCK,
                 0666);
    if (fd_ < 0) return condition(errno);
    // A capture never goes to a terminal: that may be ZORIX's own screen.
    if (::isatty(fd_)) {
        close();
        return PrinterCondition{ErrorCode::PermissionDenied,
                                "printer file:" + path_ + ": a terminal, not a file"};
    }
    ::fcntl(fd_, F_SETFL, O_APPEND);
    return std::nullopt;
}

std::optional<PrinterCondition> FilePrinterPort::write_byte(std::uint8_t byte) {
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

void FilePrinterPort::close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

PrinterCondition FilePrinterPort::condition(int error) const {
    return {file_error_code(error), "printer file:" + path_ + ": " + std::strerror(error)};
}

} // namespace zorix
