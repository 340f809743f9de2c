// The device printer port: conditions through a stand-in for the system calls, then real
// devices, files and a pseudo-terminal.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "console/program_end.h"
#include "ports/device_printer_port.h"
#include "ports/printer_ports.h"
#include "ports/printer_setting.h"
#include "signals/signals.h"
#include "support/recording_printer_port.h"

namespace zorix {
namespace {

using namespace std::chrono_literals;

// Exercises DevicePrinterPort first against FakeDevice, then against real devices, a temporary
// file and a pseudo-terminal. A test with the fake sets its scripted fields, opens the port,
// writes bytes, and then reads back what the fake recorded. Success comes back as an empty
// optional, and a failure as a PrinterCondition with a code and a reason. Time in the fake moves
// when a poll runs out or a stop is simulated, so a limit of 30 seconds costs no real time.
constexpr int fake_fd = 42;
const dev_t parallel_printer = makedev(6, 0);
// USB devices of several kinds share major 180, so the major alone does not make a printer. The
// write failures below expect status lines to be used for minor 0 and ignored for minor 96.
const dev_t usb_printer = makedev(180, 0);
const dev_t other_usb_device = makedev(180, 96);
const dev_t serial_port = makedev(4, 64);
const dev_t program_terminal = makedev(136, 3); // standard input and output
// /dev/tty has a device number of its own, whichever terminal it stands for, so comparing numbers
// with standard input would not recognise it.
const dev_t dev_tty = makedev(5, 0);

// Status lines: selected and no error is a printer that is ready.
constexpr int ready = 0x10 | 0x08;
// The selected and no-error lines are up here as well, so paper has to be looked at before a
// printer can be called ready: 0x38 contains all of 0x18.
constexpr int paper_out = 0x20 | 0x10 | 0x08;
constexpr int off_line = 0x08;
// The error line is reported by its absence: 0x10 is selected with the no-error bit 0x08 missing.
constexpr int printer_error = 0x10;

// For tests where only the code matters. An empty condition stays empty, so a write that succeeded
// by surprise shows up as a mismatch and is not dereferenced.
std::optional<ErrorCode> code_of(const std::optional<PrinterCondition>& condition) {
    if (!condition) return std::nullopt;
    return condition->code;
}

// The reason a condition of /dev/lp0 gives: `words`, or the system's words for `error`.
std::string lp0_reason(const char* words, int error) {
    // `error` is looked up only when `words` is null, so callers that give words can pass 0. The
    // path is fixed, so the port under test has to be opened on /dev/lp0.
    return std::string("printer /dev/lp0: ") + (words ? words : std::strerror(error));
}

// A printer device as the port sees it through its system calls.
class FakeDevice final : public DeviceCalls {
  public:
    // From here to signal_at_poll is the script, which a test sets before the call that reads it.
    // An errno of 0 means the call succeeds, and the defaults together make a parallel printer
    // that opens and takes every byte.
    int open_errno = 0;
    mode_t mode = S_IFCHR;
    dev_t device = parallel_printer;
    bool tty = false;
    int tcsetattr_errno = 0;
    std::optional<int> status; // none: the status request fails
    // One entry for each write(): 0 takes the byte, anything else fails with that errno.
    // When they run out, every byte is taken.
    std::deque<int> write_results;
    // Independent of write_results: true together with queued EAGAIN entries makes a driver that
    // claims to be ready and then takes nothing.
    bool poll_says_ready = true;
    // Poll numbers start at 0, so the default of -1 matches none of them.
    int signal_at_poll = -1; // the poll (from 0) that a signal wakes at once

    // From here on is the record of what the port did, for the test to read afterwards.
    int open_flags = 0;
    std::string written;
    int writes = 0;
    int closes = 0;
    // Stays empty until tcsetattr is called, which lets a test tell a terminal left alone from one
    // that was set.
    std::optional<termios> mode_set;
    std::vector<int> poll_timeouts;
    std::vector<int> pauses; // the timeouts of polls that did not ask the device
    std::chrono::steady_clock::time_point clock{};

    // The flags are kept even when the open is made to fail.
    int open(const char*, int flags) override {
        open_flags = flags;
        return fail_with(open_errno, fake_fd);
    }
    int fstat(int fd, struct stat* info) override {
        // Any descriptor but the printer's is taken for the program's standard input or output. A
        // test makes the printer the program's own terminal simply by giving it the same device
        // number.
        const bool printer = fd == fake_fd;
        // Permission bits are mixed in as in a real st_mode, so the port has to mask out the file
        // type, as S_ISCHR does, and cannot compare the whole value.
        info->st_mode = (printer ? mode : S_IFCHR) | 0660;
        info->st_rdev = printer ? device : program_terminal;
        return 0;
    }
    int isatty(int fd) override { return fd == fake_fd ? tty : 1; }
    int tcgetattr(int, termios* current) override {
        *current = cooked();
        return 0;
    }
    int tcsetattr(int, const termios* wanted) override {
        // Recorded before the result is decided, so a refused attempt is visible too.
        mode_set = *wanted;
        return fail_with(tcsetattr_errno, 0);
    }
    int get_status(int, int* lines) override {
        // ENOTTY is the usual answer of a device that does not know an ioctl request.
        if (!status) return fail_with(ENOTTY, 0);
        *lines = *status;
        return 0;
    }
    ssize_t write(int, const void* data, std::size_t size) override {
        // Refused attempts count as well, so `writes` shows retries while `written` holds only the
        // bytes that were taken.
        ++writes;
        int result = 0;
        if (!write_results.empty()) {
            result = write_results.front();
            write_results.pop_front();
        }
        if (result != 0) return fail_with(result, 0);
        written.append(static_cast<const char*>(data), size);
        return static_cast<ssize_t>(size);
    }
    int poll(pollfd* fds, nfds_t, int timeout_ms) override {
        poll_timeouts.push_back(timeout_ms);
        // The timeout has just been pushed, hence the - 1 for this poll's number. The signal is
        // looked at before the printer and returns without moving the clock, since it wakes the
        // poll at once.
        if (int(poll_timeouts.size()) - 1 == signal_at_poll) {
            fds[1].revents = POLLIN;
            return 1;
        }
        // poll() ignores a negative descriptor, so a port that passes one is only sleeping. Such a
        // poll must not report the printer ready, or the pause would end at once.
        if (fds[0].fd < 0) pauses.push_back(timeout_ms);
        if (fds[0].fd >= 0 && poll_says_ready) {
            fds[0].revents = POLLOUT;
            return 1;
        }
        // Only a poll that runs out takes time. If this did not move the clock, a port waiting for
        // its limit would loop until the queued answers were used up.
        clock += std::chrono::milliseconds(timeout_ms);
        return 0;
    }
    int close(int) override {
        ++closes;
        return 0;
    }
    std::chrono::steady_clock::time_point now() override { return clock; }

    // A terminal in line mode with seven bits and parity, so that each setting the raw mode test
    // looks at has to be changed by the port to pass.
    static termios cooked() {
        termios mode{};
        mode.c_iflag = ICRNL | IXON;
        mode.c_oflag = OPOST | ONLCR;
        mode.c_lflag = ICANON | ECHO | ISIG;
        mode.c_cflag = CS7 | PARENB;
        return mode;
    }

  private:
    // Keeps the convention of system calls: -1 with errno set on failure, and errno left as it was
    // on success.
    static int fail_with(int error, int success) {
        if (error == 0) return success;
        errno = error;
        return -1;
    }
};

TEST(DevicePrinterPort, OpensWriteOnlyWithoutCreatingOrTruncating) {
    FakeDevice device;
    DevicePrinterPort port("/dev/lp0", 30s, device);
    EXPECT_EQ(port.open(), std::nullopt);
    // The access mode is a field and not a set of separate bits, so it has to be cut out with
    // O_ACCMODE before it is compared.
    EXPECT_EQ(device.open_flags & O_ACCMODE, O_WRONLY);
    // O_NONBLOCK makes a busy device answer EAGAIN instead of holding the program inside write(),
    // which is what lets the port keep its own time limit. O_NOCTTY keeps a serial device from
    // becoming the controlling terminal, and O_CLOEXEC keeps the descriptor out of programs
    // started later.
    EXPECT_EQ(device.open_flags & (O_NOCTTY | O_CLOEXEC | O_NONBLOCK),
              O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    // With O_CREAT a mistyped path would become a new file, and with O_TRUNC an existing file
    // would be emptied before its type could be checked.
    EXPECT_EQ(device.open_flags & (O_CREAT | O_TRUNC | O_APPEND), 0);
    EXPECT_FALSE(device.mode_set) << "a printer device is not a terminal";
    EXPECT_EQ(port.write_byte('A'), std::nullopt);
    EXPECT_EQ(device.written, "A");
    port.close();
    // Closing twice must reach the system once, because the number may by then belong to another
    // open file.
    port.close();
    EXPECT_EQ(device.closes, 1);
}

struct OpenCase {
    int open_errno;
    mode_t mode;
    ErrorCode expected;
    const char* reason = nullptr; // none: the system's words for the error
};

// std::oct stays in force on the stream, so std::dec is put back for whatever is printed next.
void PrintTo(const OpenCase& open_case, std::ostream* out) {
    *out << "errno " << open_case.open_errno << ", mode " << std::oct << open_case.mode << std::dec;
}

class DeviceOpenFailure : public ::testing::TestWithParam<OpenCase> {};

TEST_P(DeviceOpenFailure, GivesItsCodeAndReasonAndLeavesNothingOpen) {
    FakeDevice device;
    device.open_errno = GetParam().open_errno;
    device.mode = GetParam().mode;
    DevicePrinterPort port("/dev/lp0", 30s, device);
    // Only a device that is not there gets the hint.
    const std::string hint = GetParam().expected == ErrorCode::DeviceUnavailable
                                 ? std::string(missing_printer_hint("/dev/lp0"))
                                 : "";
    EXPECT_EQ(port.open(),
              (PrinterCondition{GetParam().expected,
                                lp0_reason(GetParam().reason, GetParam().open_errno) + hint}));
    // When open() itself fails there is no descriptor to close. When it succeeds and the type is
    // then refused, the descriptor has to be given back exactly once.
    EXPECT_EQ(device.closes, device.open_errno == 0 ? 1 : 0);
    EXPECT_EQ(device.writes, 0);
}

// Rows with errno 0 open successfully and fail on their type, so they need a reason of their own.
// For S_IFREG, open() returns 42, fstat() reports a regular file, and the port must answer
// "printer /dev/lp0: not a character device" plus the hint and close 42.
INSTANTIATE_TEST_SUITE_P(
    Open, DeviceOpenFailure,
    ::testing::Values(OpenCase{ENOENT, S_IFCHR, ErrorCode::DeviceUnavailable},
                      OpenCase{ENXIO, S_IFCHR, ErrorCode::DeviceUnavailable},
                      OpenCase{ENODEV, S_IFCHR, ErrorCode::DeviceUnavailable},
                      OpenCase{EACCES, S_IFCHR, ErrorCode::PermissionDenied},
                      OpenCase{EPERM, S_IFCHR, ErrorCode::PermissionDenied},
                      OpenCase{EROFS, S_IFCHR, ErrorCode::PermissionDenied},
                      OpenCase{EBUSY, S_IFCHR, ErrorCode::PermissionDenied},
                      // A path that cannot be opened for another reason is no device either.
                      OpenCase{EISDIR, S_IFCHR, ErrorCode::DeviceUnavailable},
                      OpenCase{0, S_IFREG, ErrorCode::DeviceUnavailable, "not a character device"},
                      OpenCase{0, S_IFIFO, ErrorCode::DeviceUnavailable, "not a character device"},
                      OpenCase{0, S_IFBLK, ErrorCode::DeviceUnavailable,
                               "not a character device"}));

TEST(DevicePrinterPort, SwitchesATerminalDeviceToRawMode) {
    FakeDevice device;
    device.tty = true;
    device.device = serial_port;
    DevicePrinterPort port("/dev/ttyS0", 30s, device);
    EXPECT_EQ(port.open(), std::nullopt);
    ASSERT_TRUE(device.mode_set);
    // Output processing would turn each line feed into carriage return and line feed on its way to
    // the printer.
    EXPECT_EQ(device.mode_set->c_oflag & OPOST, 0u);
    EXPECT_EQ(device.mode_set->c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(device.mode_set->c_lflag & (ICANON | ECHO | ISIG), 0u);
    // CS7 and CS8 are values of one field, so the mask takes in all of CSIZE. The expected value
    // also requires the parity bit to be gone.
    EXPECT_EQ(device.mode_set->c_cflag & (CSIZE | PARENB), tcflag_t{CS8});
}

TEST(DevicePrinterPort, ProgramsOwnTerminalIsRefusedUntouched) {
    // The first number is found by comparing with the standard descriptors, the second only by
    // recognising /dev/tty itself.
    for (const dev_t terminal : {program_terminal, dev_tty}) {
        FakeDevice device;
        device.tty = true;
        device.device = terminal;
        DevicePrinterPort port("/dev/lp0", 30s, device);
        EXPECT_EQ(port.open(),
                  (PrinterCondition{ErrorCode::PermissionDenied,
                                    "printer /dev/lp0: this is ZORIX's own terminal"}));
        // The refusal has to come before the switch to raw mode, which would otherwise take hold
        // of the terminal the user is typing at.
        EXPECT_FALSE(device.mode_set) << "left in the mode it was";
        EXPECT_EQ(device.closes, 1);
        EXPECT_EQ(device.writes, 0);
    }
}

TEST(DevicePrinterPort, TerminalThatRefusesRawModeIsClosed) {
    FakeDevice device;
    // The device number is still that of the parallel printer, so it is isatty() alone that leads
    // the port to the mode change that fails here.
    device.tty = true;
    device.tcsetattr_errno = EIO;
    DevicePrinterPort port("/dev/ttyS0", 30s, device);
    EXPECT_EQ(port.open(), (PrinterCondition{ErrorCode::DeviceUnavailable,
                                             "printer /dev/ttyS0: Input/output error" +
                                                 std::string(missing_printer_hint("/dev/ttyS0"))}));
    EXPECT_EQ(device.closes, 1);
}

struct WriteCase {
    int write_errno;
    dev_t device;
    std::optional<int> status;
    ErrorCode expected;
    const char* reason = nullptr; // none: the system's words for the error
};

void PrintTo(const WriteCase& write_case, std::ostream* out) {
    *out << "errno " << write_case.write_errno << ", device " << major(write_case.device) << ':'
         << minor(write_case.device) << ", status "
         << (write_case.status ? std::to_string(*write_case.status) : "none");
}

class DeviceWriteFailure : public ::testing::TestWithParam<WriteCase> {};

TEST_P(DeviceWriteFailure, GivesItsCodeAndReasonWithoutRetrying) {
    FakeDevice device;
    device.device = GetParam().device;
    device.status = GetParam().status;
    // Only the first write fails. A port that tried again would find the queue empty and have its
    // byte taken, which the checks on `writes` and `written` would show.
    device.write_results = {GetParam().write_errno};
    DevicePrinterPort port("/dev/lp0", 30s, device);
    ASSERT_EQ(port.open(), std::nullopt);
    EXPECT_EQ(port.write_byte('A'),
              (PrinterCondition{GetParam().expected,
                                lp0_reason(GetParam().reason, GetParam().write_errno)}));
    EXPECT_EQ(device.writes, 1);
    EXPECT_EQ(device.written, "");
}

// Only EIO depends on the status: with 0x38 it becomes OutOfPaper, with 0x18 it stays
// DeviceIoError. The serial and the other USB device carry the paper-out status on purpose, since
// a port that asked them would answer OutOfPaper.
INSTANTIATE_TEST_SUITE_P(
    Write, DeviceWriteFailure,
    ::testing::Values(WriteCase{ENOSPC, serial_port, std::nullopt, ErrorCode::OutOfPaper},
                      WriteCase{ENODEV, parallel_printer, ready, ErrorCode::DeviceUnavailable},
                      WriteCase{ENXIO, usb_printer, ready, ErrorCode::DeviceUnavailable},
                      WriteCase{ENOENT, parallel_printer, ready, ErrorCode::DeviceUnavailable},
                      WriteCase{EACCES, parallel_printer, ready, ErrorCode::PermissionDenied},
                      WriteCase{EPERM, parallel_printer, ready, ErrorCode::PermissionDenied},
                      WriteCase{EROFS, parallel_printer, ready, ErrorCode::PermissionDenied},
                      WriteCase{EBUSY, parallel_printer, ready, ErrorCode::PermissionDenied},
                      // An I/O error is told apart by the status lines of lp and usblp devices.
                      WriteCase{EIO, parallel_printer, paper_out, ErrorCode::OutOfPaper,
                                "the printer reports paper out"},
                      WriteCase{EIO, usb_printer, paper_out, ErrorCode::OutOfPaper,
                                "the printer reports paper out"},
                      WriteCase{EIO, parallel_printer, off_line, ErrorCode::DeviceTimeout,
                                "the printer is off line"},
                      WriteCase{EIO, parallel_printer, printer_error, ErrorCode::DeviceFault,
                                "the printer reports an error"},
                      WriteCase{EIO, usb_printer, printer_error, ErrorCode::DeviceFault,
                                "the printer reports an error"},
                      WriteCase{EIO, parallel_printer, ready, ErrorCode::DeviceIoError},
                      WriteCase{EIO, parallel_printer, std::nullopt, ErrorCode::DeviceIoError},
                      // Other devices are not asked for printer status lines.
                      WriteCase{EIO, serial_port, paper_out, ErrorCode::DeviceIoError},
                      WriteCase{EIO, other_usb_device, paper_out, ErrorCode::DeviceIoError},
                      WriteCase{EFBIG, parallel_printer, ready, ErrorCode::DeviceIoError}));

TEST(DevicePrinterPort, RetriesAnInterruptedWriteAndWaitsForABusyPrinter) {
    FakeDevice device;
    // A uses the first four entries: interrupted, busy twice, taken. B meets the last EAGAIN and
    // is then taken because the queue is empty, which makes 4 + 2 = 6 writes.
    device.write_results = {EINTR, EAGAIN, EAGAIN, 0, EAGAIN};
    DevicePrinterPort port("/dev/lp0", 30s, device);
    ASSERT_EQ(port.open(), std::nullopt);
    EXPECT_EQ(port.write_byte('A'), std::nullopt);
    EXPECT_EQ(port.write_byte('B'), std::nullopt);
    EXPECT_EQ(device.written, "AB");
    EXPECT_EQ(device.writes, 6);
}

TEST(DevicePrinterPort, RetriesAfterAFalseReadyBackOffFrom5msDoublingTo100ms) {
    FakeDevice device;
    device.poll_says_ready = true;
    // Far more busy answers than the wait can use, because once they run out the byte would be
    // taken and the timeout would not come.
    device.write_results.assign(100'000, EAGAIN);
    // The doubling pauses add up to 155 ms and eight of 100 ms bring it to 955, so the last pause
    // must be cut to the 45 ms left instead of running past the limit.
    DevicePrinterPort port("/dev/lp0", 1s, device);
    ASSERT_EQ(port.open(), std::nullopt);
    EXPECT_EQ(code_of(port.write_byte('A')), ErrorCode::DeviceTimeout);
    // 5 + 10 + 20 + 40 + 80 ms, then 100 ms pauses until the second is up.
    EXPECT_EQ(device.pauses,
              (std::vector<int>{5, 10, 20, 40, 80, 100, 100, 100, 100, 100, 100, 100, 100, 45}));
}

struct TimeoutCase {
    bool poll_says_ready; // some drivers call themselves ready at every poll()
    std::optional<int> status;
    ErrorCode expected;
    const char* reason;
};

void PrintTo(const TimeoutCase& timeout_case, std::ostream* out) {
    *out << (timeout_case.poll_says_ready ? "ready" : "busy") << ", status "
         << (timeout_case.status ? std::to_string(*timeout_case.status) : "none");
}

class DeviceTimeout : public ::testing::TestWithParam<TimeoutCase> {};

TEST_P(DeviceTimeout, PrinterThatTakesNoByteWithinTheLimitIsNotReady) {
    FakeDevice device;
    device.poll_says_ready = GetParam().poll_says_ready;
    device.status = GetParam().status;
    // Both kinds of driver get the same busy answers, and differ only in whether poll() lets time
    // pass or claims to be ready.
    device.write_results.assign(100'000, EAGAIN);
    DevicePrinterPort port("/dev/lp0", 200ms, device);
    ASSERT_EQ(port.open(), std::nullopt);
    const auto start = device.clock;
    // When the limit is reached the status lines decide the reason, and "took no byte" is left for
    // a printer that reports nothing wrong or gives no status. The 0 is not looked up, as each row
    // has its own words.
    EXPECT_EQ(port.write_byte('A'),
              (PrinterCondition{GetParam().expected, lp0_reason(GetParam().reason, 0)}));
    // Exact, so a wait that stops early or overshoots both fail. With a falsely ready driver the
    // pauses are 5 + 10 + 20 + 40 + 80 = 155 ms and a last one of 45.
    EXPECT_EQ(device.clock - start, 200ms);
    // A wait that spun without letting time pass would use up the busy answers first.
    EXPECT_EQ(device.written, "");
}

INSTANTIATE_TEST_SUITE_P(
    Wait, DeviceTimeout,
    ::testing::Values(
        TimeoutCase{false, std::nullopt, ErrorCode::DeviceTimeout, "took no byte for 200 ms"},
        TimeoutCase{true, ready, ErrorCode::DeviceTimeout, "took no byte for 200 ms"},
        TimeoutCase{false, paper_out, ErrorCode::OutOfPaper, "the printer reports paper out"},
        TimeoutCase{true, printer_error, ErrorCode::DeviceFault, "the printer reports an error"}));

// The program beside the port: counts what the port asks of it. Handling a signal takes
// `stopped_for` on the device's clock, as a stop does.
struct RecordingWait final : PrinterWait {
    // Holds a reference, so the device has to be declared before the wait and outlive it.
    explicit RecordingWait(FakeDevice& device) : device(device) {}
    void show_screen() override { ++screens; }
    void handle_signals() override {
        ++signal_handlings;
        // Moves the same clock that the port reads through now(), so the port sees the time of the
        // stop pass.
        device.clock += stopped_for;
    }
    FakeDevice& device;
    std::chrono::milliseconds stopped_for{0};
    int screens = 0;
    int signal_handlings = 0;
};

TEST(DevicePrinterPort, ShowsTheScreenOnceForEachWriteThatWaitsAndForNoOther) {
    FakeDevice device;
    RecordingWait wait(device);
    // A is taken at once, B after two busy answers, C at once and D after one. Three busy answers
    // therefore give two screens, one for each byte that waited.
    device.write_results = {0, EAGAIN, EAGAIN, 0, 0, EAGAIN, 0};
    DevicePrinterPort port("/dev/lp0", 30s, device, wait);
    ASSERT_EQ(port.open(), std::nullopt);
    for (char byte : std::string("ABCD"))
        ASSERT_EQ(port.write_byte(byte), std::nullopt);
    EXPECT_EQ(device.written, "ABCD");
    EXPECT_EQ(wait.screens, 2); // for B and D
    EXPECT_EQ(wait.signal_handlings, 0);
}

TEST(DevicePrinterPort, SignalIsHandledAtOnceAndTimeStoppedIsNotCountedAsWaiting) {
    FakeDevice device;
    RecordingWait wait(device);
    wait.stopped_for = 60s;
    // With a printer that stays busy, nothing but the signal or the end of the limit can finish a
    // poll.
    device.poll_says_ready = false;
    device.signal_at_poll = 0;
    device.write_results.assign(100'000, EAGAIN);
    DevicePrinterPort port("/dev/lp0", 200ms, device, wait);
    ASSERT_EQ(port.open(), std::nullopt);
    const auto start = device.clock;
    EXPECT_EQ(code_of(port.write_byte('A')), ErrorCode::DeviceTimeout);
    EXPECT_EQ(wait.signal_handlings, 1);
    // The first poll is woken by the signal, the stop takes 60 s, and the full 200 ms still
    // follow. If the stop counted as waiting, the limit would have passed during it and the
    // difference would be 60 s.
    EXPECT_EQ(device.clock - start, 60s + 200ms);
}

// Waits on a printer that takes nothing after SIGTERM came; the status the wait ends with.
int status_after_termination_signal() {
    // Has to be in place before the signal is raised, since the default action of SIGTERM ends the
    // process on the spot.
    const signals::Handlers handlers;
    std::raise(SIGTERM);
    FakeDevice device;
    device.poll_says_ready = false;
    device.write_results.assign(100, EAGAIN);
    DevicePrinterPort port("/dev/lp0", 30s, device);
    if (port.open()) return 1;
    try {
        port.write_byte('A');
    } catch (const ProgramEnd& end) {
        // One poll is the proof of "at once": a port that went on waiting would have made more.
        // The values 1, 2 and 3 stand for a failed open, a late end and no end by ProgramEnd, none
        // of which can be mistaken for the expected 143.
        return device.poll_timeouts.size() == 1 ? end.status : 2;
    }
    return 3;
}

TEST(DevicePrinterPortDeathTest, TerminationSignalEndsAWaitAtOnce) {
    // The statement runs in a child process, so the handlers and the raised signal do not touch
    // the other tests. std::_Exit hands over the status without running exit handlers or static
    // destructors.
    EXPECT_EXIT(std::_Exit(status_after_termination_signal()),
                ::testing::ExitedWithCode(128 + SIGTERM), "");
}

// Real devices and files, with the real system calls.

TEST(DevicePrinterPortOnTheSystem, DevNullTakesEveryByte) {
    DevicePrinterPort port("/dev/null");
    ASSERT_EQ(port.open(), std::nullopt);
    // Covers all 256 byte values, so neither 0 nor those above 127 may be taken for an end or an
    // error.
    for (int byte = 0; byte < 256; ++byte)
        ASSERT_EQ(port.write_byte(byte), std::nullopt);
}

TEST(DevicePrinterPortOnTheSystem, DevFullIsOutOfPaper) {
    // Linux answers each write to /dev/full with ENOSPC, which makes it a real counterpart to the
    // first row of the write failures.
    DevicePrinterPort port("/dev/full");
    ASSERT_EQ(port.open(), std::nullopt);
    EXPECT_EQ(
        port.write_byte('A'),
        (PrinterCondition{ErrorCode::OutOfPaper, "printer /dev/full: No space left on device"}));
}

TEST(DevicePrinterPortOnTheSystem, MissingPathIsUnavailable) {
    // The hint is spelled out here, while the other tests take it from missing_printer_hint(), so
    // this is where a change in its wording shows.
    EXPECT_EQ(DevicePrinterPort("/dev/zorix-no-such-printer").open(),
              (PrinterCondition{ErrorCode::DeviceUnavailable,
                                "printer /dev/zorix-no-such-printer: No such file or directory (no "
                                "printer here? ZORIX_LPT1=pdf:labels.pdf draws the labels into "
                                "a PDF)"}));
}

TEST(DevicePrinterPortOnTheSystem, RegularFileIsUnavailableAndLeftUntouched) {
    // mkstemp() writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char path[] = "/tmp/zorix-printer-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string content = "not a printer\n";
    ASSERT_EQ(::write(fd, content.data(), content.size()), ssize_t(content.size()));
    ::close(fd);
    struct stat before {};
    // Taken after the file is written and closed, so any later change of the modification time
    // comes from the port.
    ASSERT_EQ(stat(path, &before), 0);

    DevicePrinterPort port(path);
    EXPECT_EQ(port.open(),
              (PrinterCondition{ErrorCode::DeviceUnavailable,
                                "printer " + std::string(path) + ": not a character device" +
                                    std::string(missing_printer_hint(path))}));

    struct stat after {};
    ASSERT_EQ(stat(path, &after), 0);
    std::ifstream file(path, std::ios::binary);
    std::stringstream read_back;
    read_back << file.rdbuf();
    EXPECT_EQ(read_back.str(), content);
    // The content alone would not reveal a write that put the same bytes back, but the
    // modification time would, down to the nanoseconds.
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    unlink(path);
}

// A pseudo-terminal standing in for a serial printer.
struct PseudoTerminal {
    // Stays -1 when no terminal could be had, and slave_path stays empty if any of the steps
    // fails. Tests therefore check the path before they use it.
    int master = -1;
    std::string slave_path;
    PseudoTerminal() {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slave_path = ptsname(master);
    }
    // Owns the master side. Tests declare this before the port, so the port is destroyed first and
    // its side is closed while the master is still open.
    ~PseudoTerminal() {
        if (master >= 0) ::close(master);
    }
    std::string read_available() {
        std::string bytes;
        char buffer[256];
        pollfd fd{master, POLLIN, 0};
        // The reader does not know how many bytes will come, so 200 ms of silence counts as the
        // end. A failed or empty read ends the loop too.
        while (::poll(&fd, 1, 200) > 0) {
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got <= 0) break;
            bytes.append(buffer, got);
        }
        return bytes;
    }
};

TEST(DevicePrinterPortOnTheSystem, PseudoTerminalGetsTheBytesUnchanged) {
    PseudoTerminal printer;
    ASSERT_FALSE(printer.slave_path.empty());
    DevicePrinterPort port(printer.slave_path);
    ASSERT_EQ(port.open(), std::nullopt);
    // Picked from bytes that a terminal in line mode may change or act on. The line feed after
    // "Line" would arrive as "\r\n" if output processing were still on.
    const std::string bytes = "\x1bW1\r\nLine\n\t\x0f\x12\x03\x1a\x7f\xff\r\n";
    // Through a signed char, 0xff would reach write_byte as -1 instead of 255.
    for (unsigned char byte : bytes)
        ASSERT_EQ(port.write_byte(byte), std::nullopt);
    EXPECT_EQ(printer.read_available(), bytes);
}

TEST(DevicePrinterPortOnTheSystem, PseudoTerminalNobodyReadsTimesOut) {
    PseudoTerminal printer;
    ASSERT_FALSE(printer.slave_path.empty());
    DevicePrinterPort port(printer.slave_path, 50ms);
    ASSERT_EQ(port.open(), std::nullopt);
    std::optional<PrinterCondition> condition;
    // The first bytes go into the kernel's buffer and succeed, and only once it is full does a
    // write wait and time out. The bound ends the test with a failure if that does not happen.
    for (int sent = 0; sent < 1'000'000 && !condition; ++sent)
        condition = port.write_byte('x');
    EXPECT_EQ(code_of(condition), ErrorCode::DeviceTimeout);
}

TEST(MakePrinterPort, ChoosesTheDeviceFromTheSetting) {
    // The default device is the first parallel port; a path names any other device.
    EXPECT_EQ(default_printer_device, "/dev/lp0");
    auto null_port = make_printer_port("/dev/null");
    ASSERT_EQ(null_port->open(), std::nullopt);
    EXPECT_EQ(null_port->write_byte('A'), std::nullopt);
    EXPECT_EQ(code_of(make_printer_port("/dev/zorix-no-such-printer")->open()),
              ErrorCode::DeviceUnavailable);
    // Whether /dev/lp0 exists depends on the machine, so the expected result is taken from a port
    // opened on it directly.
    EXPECT_EQ(make_printer_port("")->open(), DevicePrinterPort("/dev/lp0").open());
}

#ifndef ZORIX_HAVE_CUPS
TEST(MakePrinterPort, CupsQueueInABuildWithoutCupsIsUnavailable) {
    // A queue setting must still give a port in such a build, and the refusal comes from open(),
    // with the queue's name in it, like any other missing printer.
    EXPECT_EQ(make_printer_port("cups:labels")->open(),
              (PrinterCondition{ErrorCode::DeviceUnavailable,
                                "CUPS queue \"labels\": ZORIX was built without CUPS"}));
}
#endif

} // namespace
} // namespace zorix
