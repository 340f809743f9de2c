// A host printer device (a parallel, USB or serial printer, or a pseudo-terminal standing
// in for one) as the printer: every byte one write(), the printer's conditions taken from
// the write's error and the device's status lines. The terminal ZORIX runs on is refused.
// While a busy printer keeps a write waiting, the screen is shown and the terminal's
// signals (a stop, a resize) are handled through the program's PrinterWait.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <termios.h>

#include "printer/printer_port.h"
#include "printer/printer_wait.h"

namespace zorix {

// The system calls the port makes; tests stand in for the device through it.
class DeviceCalls {
  public:
    virtual ~DeviceCalls() = default;
    virtual int open(const char* path, int flags) = 0;
    virtual int fstat(int fd, struct stat* info) = 0;
    virtual int isatty(int fd) = 0;
    virtual int tcgetattr(int fd, termios* mode) = 0;
    virtual int tcsetattr(int fd, const termios* mode) = 0;
    // The printer's status lines (ioctl LPGETSTATUS).
    virtual int get_status(int fd, int* status) = 0;
    virtual ssize_t write(int fd, const void* data, std::size_t size) = 0;
    virtual int poll(pollfd* fds, nfds_t count, int timeout_ms) = 0;
    virtual int close(int fd) = 0;
    virtual std::chrono::steady_clock::time_point now() = 0;
};

DeviceCalls& system_device_calls();

class DevicePrinterPort final : public PrinterPort {
  public:
    // A printer that takes no byte for `write_limit` is not ready; the time the program
    // spends stopped meanwhile does not count.
    static constexpr std::chrono::milliseconds default_write_limit{30'000};

    explicit DevicePrinterPort(std::string path,
                               std::chrono::milliseconds write_limit = default_write_limit,
                               DeviceCalls& calls = system_device_calls(),
                               PrinterWait& wait = no_printer_wait());
    ~DevicePrinterPort() override;
    DevicePrinterPort(const DevicePrinterPort&) = delete;
    DevicePrinterPort& operator=(const DevicePrinterPort&) = delete;

    std::optional<PrinterCondition> open() override;
    std::optional<PrinterCondition> write_byte(std::uint8_t byte) override;
    void close() override;

  private:
    std::optional<PrinterCondition> open_device();
    PrinterCondition fail_open(PrinterCondition condition);
    std::optional<PrinterCondition> make_raw();
    // Whether the device is the terminal of standard input or output, or /dev/tty.
    bool is_own_terminal(dev_t device);
    PrinterCondition open_error(int error) const;
    // The condition with its reason, "printer PATH: REASON".
    PrinterCondition condition(ErrorCode code, std::string_view reason) const;
    // Waits up to `limit` until the device may take a byte (when `ask_device`) or a signal
    // comes, which is handled there, the time it took added to `deadline`; whether the
    // device said it may take a byte.
    bool wait_for_device(bool ask_device, std::chrono::steady_clock::duration limit,
                         std::chrono::steady_clock::time_point& deadline);
    // The condition the status lines show, when the device has them.
    std::optional<PrinterCondition> status_condition();
    PrinterCondition write_condition(int error);

    std::string path_;
    std::chrono::milliseconds write_limit_;
    DeviceCalls& calls_;
    PrinterWait& wait_;
    int fd_ = -1;
    bool has_status_ = false; // a parallel or USB printer device
};

} // namespace zorix
