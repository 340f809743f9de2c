// The built zorix printing for real: a pseudo-terminal as the printer receives the
// printer test's bytes, and printers that fail end the program with their report and,
// on standard error, the reason.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "e2e/fault_helpers.h"
#include "e2e/pty_session.h"
#include "support/printer_test_stream.h"

namespace zorix::e2e {
namespace {

using testing::printer_test_stream;

// From the title screen through the menu's answer "0" to the printer-ready question,
// answered with "C".
void start_printer_test(PtySession& session) {
    ASSERT_TRUE(session.wait_for_text(22, 28, "PRESS ANY KEY TO CONTINUE"))
        << session.screen_dump();
    session.send("x");
    ASSERT_TRUE(session.wait_for_text(18, 23, "PRESS THE APPROPRIATE NUMBER KEY"))
        << session.screen_dump();
    session.send("0");
    session.send(keys::enter);
    ASSERT_TRUE(session.wait_for_text(13, 32, "PRESS 'C' TO START")) << session.screen_dump();
    ASSERT_TRUE(session.wait_for_text(5, 12, "T H I S    I S    A    P R I N T E R"));
    session.send("C");
    session.send(keys::enter);
}

TEST(PrinterEndToEnd, PseudoTerminalPrinterReceivesExactlyThePrinterTest) {
    PrinterPty printer;
    PtySession session(printing_to(printer.path()));
    start_printer_test(session);
    ASSERT_TRUE(
        session.wait_until([&] { return printer.bytes().size() >= printer_test_stream.size(); }));
    // The menu comes straight back, without the closing question.
    ASSERT_TRUE(session.wait_for_text(18, 23, "PRESS THE APPROPRIATE NUMBER KEY"))
        << session.screen_dump();
    // Raw mode on the printer: nothing translated, nothing added.
    EXPECT_EQ(printer.bytes(), printer_test_stream);
    EXPECT_EQ(printer.current_termios().c_oflag & OPOST, 0u);

    session.signal(SIGTERM);
    const auto status = session.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 128 + SIGTERM);
}

// ZORIX's own terminal named as the printer, in each of its names: refused before a byte
// is written, so the printer test never lands on the screen.
TEST(PrinterEndToEnd, OwnTerminalIsRefusedWithPermissionDenied) {
    for (const std::string_view device : {std::string_view("/dev/tty"), PtySession::own_terminal,
                                          std::string_view("/dev/stdout")}) {
        SCOPED_TRACE(device);
        PtySession session(printing_to(std::string(device)));
        const std::string printer_path =
            device == PtySession::own_terminal ? session.terminal_path() : std::string(device);
        start_printer_test(session);
        const std::string report_start = "Permission denied in module ZORIX407 at address ";
        ASSERT_TRUE(session.wait_for_text(20, 1, "Hit any key to return to system"))
            << session.screen_dump();
        const std::string report = session.text(18, 1, int(report_start.size()) + 9);
        EXPECT_TRUE(report.starts_with(report_start)) << session.screen_dump();
        const auto status = session.send_until_exit("x");
        ASSERT_TRUE(status);
        EXPECT_EQ(status->code, 70);
        EXPECT_EQ(session.stderr_text(),
                  report + "\nzorix: printer " + printer_path + ": this is ZORIX's own terminal\n");
        EXPECT_EQ(session.output().find(printer_test_stream.substr(0, 5)), std::string::npos)
            << "the printer test's first line reached the screen";
    }
}

// The device each failing case prints to; a regular file is made for the test.
struct FailingPrinter {
    const char* name;
    const char* device; // empty: a regular file
    const char* message;
    int code;
    const char* reason; // on standard error after "zorix: printer DEVICE: "
};

class FailingPrinterEndToEnd : public ::testing::TestWithParam<FailingPrinter> {};

TEST_P(FailingPrinterEndToEnd, EndsWithTheReportAndTheErrorCode) {
    const FailingPrinter& printer = GetParam();
    const std::string file_content = "a file that is not a printer\n";
    char file_path[] = "/tmp/zorix-e2e-printer-XXXXXX";
    std::string device = printer.device;
    if (device.empty()) {
        const int fd = mkstemp(file_path);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, file_content.data(), file_content.size()),
                  ssize_t(file_content.size()));
        close(fd);
        device = file_path;
    }

    PtySession session(printing_to(device));
    start_printer_test(session);
    // The answer was typed on row 16, so the report starts on row 18, and the closing
    // prompt stands on row 20 after the row passed over.
    const std::string report_start =
        std::string(printer.message) + " in module ZORIX407 at address ";
    ASSERT_TRUE(session.wait_for_text(20, 1, "Hit any key to return to system"))
        << session.screen_dump();
    const std::string report = session.text(18, 1, int(report_start.size()) + 9);
    EXPECT_TRUE(std::regex_match(report, std::regex(report_start + "[0-9A-F]{4}:[0-9A-F]{4}")))
        << session.screen_dump();
    EXPECT_EQ(session.text(18, int(report.size()) + 1, 80 - int(report.size())),
              std::string(80 - report.size(), ' '));
    EXPECT_EQ(session.row_text(19), std::string(80, ' '));

    // Keys typed during the closing pause are thrown away: type until one is taken.
    std::optional<ExitStatus> status;
    for (int tries = 0; tries < 50 && !status; ++tries) {
        session.send("x");
        status = session.wait_exit(200ms);
    }
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, printer.code);
    EXPECT_EQ(session.stderr_text(),
              report + "\nzorix: printer " + device + ": " + printer.reason + "\n");

    if (std::string(printer.device).empty()) {
        std::ifstream file(file_path, std::ios::binary);
        std::stringstream content;
        content << file.rdbuf();
        EXPECT_EQ(content.str(), file_content);
        unlink(file_path);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Printer, FailingPrinterEndToEnd,
    ::testing::Values(
        FailingPrinter{"DevFull", "/dev/full", "Out of paper", 27, "No space left on device"},
        FailingPrinter{"MissingPath", "/nonexistent/zorix-printer", "Device unavailable", 68,
                       "No such file or directory (no printer here? "
                       "ZORIX_LPT1=pdf:labels.pdf draws the labels into a PDF)"},
        FailingPrinter{"RegularFile", "", "Device unavailable", 68,
                       "not a character device (no printer here? "
                       "ZORIX_LPT1=pdf:labels.pdf draws the labels into a PDF)"},
        // A user who took the setting for a file name.
        FailingPrinter{"FileName", "/nonexistent/labels.pdf", "Device unavailable", 68,
                       "No such file or directory (to print into a file, write "
                       "ZORIX_LPT1=pdf:labels.pdf, png:... or file:...)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorix::e2e
