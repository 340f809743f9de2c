// Printing through CUPS: the port against a private cupsd with a capturing backend,
// and the whole program printing through it.
#include <cups/cups.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "console/program_end.h"
#include "ports/cups_printer_port.h"
#include "ports/cups_queue.h"
#include "private_cups_server.h"
#include "support/printer_lines.h"
#include "support/printer_test_stream.h"
#include "support/program_run.h"
#include "support/recording_printer_port.h"

namespace zorix::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Drops the reason, for tests that care only about the code; no condition stays no condition, so
// success still compares unequal to any code.
std::optional<ErrorCode> code_of(const std::optional<PrinterCondition>& condition) {
    if (!condition) return std::nullopt;
    return condition->code;
}

class CupsPrinting : public ::testing::Test {
  protected:
    // Each test gets a fresh server with three queues: one that prints, one that exists but takes
    // no jobs, and one whose policy refuses the user. The rejecting queue is closed after it is
    // added, because adding a queue makes it accept jobs.
    void SetUp() override {
        if (const std::string reason = server.start(); !reason.empty())
            GTEST_SKIP() << "No private CUPS server for this test: " << reason;
        ASSERT_TRUE(server.add_queue("labels"));
        ASSERT_TRUE(server.add_queue("rejecting"));
        ASSERT_TRUE(server.reject_jobs("rejecting"));
        ASSERT_TRUE(server.add_queue("locked", "locked"));
    }

    PrivateCupsServer server;
};

TEST_F(CupsPrinting, EachLabelJobArrivesAsOneRawJobByteForByte) {
    ProgramRun run(make_cups_printer_port("labels"));
    // The label's lines hold bytes a text filter would change: code page 437 letters,
    // a graphics character, a control character typed as Ctrl+A, trailing blanks.
    const std::vector<std::string> lines = {"Caf\x82 M\xFCller",
                                            "\xDB\xB1 box",
                                            "\x01smile",
                                            "trailing   ",
                                            "",
                                            "line 6",
                                            "line 7",
                                            "line 8"};
    // The printer test and the label are two separate jobs, so the server must end up with two
    // files in this order, neither joined nor split.
    run.terminal.type("x").enter("0").enter("C"); // printer test
    run.terminal.enter("1").enter("1");           // standard labels, one copy
    for (const auto& line : lines)
        run.terminal.enter(line);
    run.terminal.enter("").enter("c").enter("N");

    EXPECT_EQ(run.run_program(), exit_status::normal) << run.message;

    // The label's job is its eight lines and two more line ends. Comparing whole strings also
    // catches a lost trailing blank or a translated high byte.
    EXPECT_THAT(server.jobs(), ElementsAre(printer_test_stream, printer_lines(lines) + "\r\n\r\n"));
}

struct RefusedQueue {
    const char* queue;
    ErrorCode code;
    const char* reason; // the line after the report on standard error
};

// The three queues fail for different reasons: it does not exist, it is closed, or its policy
// forbids the user. The last two share a code, so only the reason line tells them apart.
TEST_F(CupsPrinting, RefusedQueueEndsTheProgramWithItsReportAndReasonAndPrintsNothing) {
    for (const auto& [queue, code, reason] :
         {RefusedQueue{"nosuch", ErrorCode::DeviceUnavailable,
                       "zorix: CUPS queue \"nosuch\": The printer or class does not exist."},
          RefusedQueue{"rejecting", ErrorCode::PermissionDenied,
                       "zorix: CUPS queue \"rejecting\": the queue does not accept jobs"},
          RefusedQueue{"locked", ErrorCode::PermissionDenied,
                       "zorix: CUPS queue \"locked\": Forbidden"}}) {
        SCOPED_TRACE(queue);
        // A program that has ended cannot go on to the next queue, so each case runs a new one
        // with its own port.
        ProgramRun run(make_cups_printer_port(queue));
        run.terminal.type("x").enter("0").enter("C").type("x");

        // The exit status is the error code's own number.
        EXPECT_EQ(run.run_program(), static_cast<int>(code));
        EXPECT_THAT(run.message,
                    HasSubstr(std::string(error_message(code)) + " in module ZORIX407"));
        // The message must end with the reason, so nothing may follow it, not even a line end.
        EXPECT_THAT(run.message, EndsWith(std::string("\n") + reason));
    }
    // Checked once after the loop, since the one server would hold a job from any of the three
    // runs.
    EXPECT_THAT(server.jobs(), IsEmpty());
}

// The queue is good at open() and closed while a byte is waiting, so the refusal can only come
// from the submission in flush().
TEST_F(CupsPrinting, QueueThatStopsAcceptingIsReportedAtTheNextSubmission) {
    auto port = make_cups_printer_port("labels");
    ASSERT_EQ(port->open(), std::nullopt);
    port->write_byte('A');
    ASSERT_TRUE(server.reject_jobs("labels"));

    EXPECT_EQ(code_of(port->flush()), ErrorCode::PermissionDenied);
    // The failed job is dropped, not offered again by the report's own key wait.
    EXPECT_EQ(port->flush(), std::nullopt);
    EXPECT_THAT(server.jobs(), IsEmpty());
}

// The flush right after open() has no bytes to send and must succeed without making a job. With
// exactly one job at the end, neither that flush nor close() submitted an empty one.
TEST_F(CupsPrinting, CloseSubmitsWhatIsLeftAndAnEmptyFlushSubmitsNothing) {
    auto port = make_cups_printer_port("labels");
    ASSERT_EQ(port->open(), std::nullopt);
    EXPECT_EQ(port->flush(), std::nullopt);
    for (char byte : std::string("left\r\n"))
        port->write_byte(byte);
    port->close();

    EXPECT_THAT(server.jobs(), ElementsAre("left\r\n"));
}

TEST_F(CupsPrinting, CloseThatCannotSubmitSaysSoOnStandardError) {
    auto port = make_cups_printer_port("labels");
    ASSERT_EQ(port->open(), std::nullopt);
    for (char byte : std::string("lost"))
        port->write_byte(byte);
    // The queue closes only after the bytes are in the port, which leaves close() as the first
    // call to meet the refusal.
    ASSERT_TRUE(server.reject_jobs("labels"));

    ::testing::internal::CaptureStderr();
    port->close();
    // This also ends the capture, so it has to come before the checks for their own output to be
    // seen.
    const std::string said = ::testing::internal::GetCapturedStderr();

    // The count is the length of "lost", the bytes still waiting in the port.
    EXPECT_THAT(said, HasSubstr("4 bytes for CUPS queue \"labels\" were not printed"));
    EXPECT_THAT(said, HasSubstr("Permission denied"));
    EXPECT_THAT(server.jobs(), IsEmpty());
}

// Uses the queue directly, without a port, to show that the format is chosen for each document and
// not for the queue. Both documents go through the same open queue.
TEST_F(CupsPrinting, QueueSubmitsEachDocumentInItsFormat) {
    CupsQueue queue("labels");
    ASSERT_EQ(queue.open(), std::nullopt);
    // Only the start of a PDF, with bytes above 0x7F as such files have; the raw queue passes it
    // on without reading it, so it need not be complete.
    const std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    EXPECT_EQ(queue.submit("raw\r\n", cups_raw_format), std::nullopt);
    EXPECT_EQ(queue.submit(pdf, "application/pdf"), std::nullopt);
    EXPECT_THAT(server.jobs(), ElementsAre("raw\r\n", pdf));
    EXPECT_THAT(server.job_formats(), ElementsAre(cups_raw_format, "application/pdf"));
}

// The port's first job, printed: the queue and the server were there.
void print_first_job(PrinterPort& port) {
    // Leaves the byte '2' waiting on purpose: a flush with nothing to send succeeds without
    // submitting a job, so the caller's next flush() would not meet the fault it sets up. A failed
    // ASSERT here returns from this helper only, not from the test.
    ASSERT_EQ(port.open(), std::nullopt);
    port.write_byte('1');
    ASSERT_EQ(port.flush(), std::nullopt);
    port.write_byte('2');
}

TEST_F(CupsPrinting, QueueDeletedAfterTheFirstJobIsUnavailable) {
    auto port = make_cups_printer_port("labels");
    print_first_job(*port);
    ASSERT_TRUE(server.delete_queue("labels"));
    EXPECT_EQ(port->flush(),
              (PrinterCondition{ErrorCode::DeviceUnavailable,
                                "CUPS queue \"labels\": The printer or class does not exist."}));
}

TEST_F(CupsPrinting, ServerGoneAfterTheFirstJobIsUnavailable) {
    auto port = make_cups_printer_port("labels");
    print_first_job(*port);
    server.shut_down();
    // The port has already printed through this server, so the failure is met in the middle of a
    // session and not at open().
    const auto condition = port->flush();
    ASSERT_TRUE(condition);
    EXPECT_EQ(condition->code, ErrorCode::DeviceUnavailable);
    // libcups' words for a server it could not reach again.
    EXPECT_EQ(condition->reason, "CUPS queue \"labels\": server " + server.socket().string() +
                                     ": Service Unavailable");
}

TEST_F(CupsPrinting, StoppedServerIsDeviceTimeoutAtTheAnswerLimit) {
    // A limit of two seconds instead of the default keeps the test short; the limit also appears
    // in the reason's text.
    auto port = make_cups_printer_port("labels", 2s);
    print_first_job(*port);
    server.stop();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(port->flush(),
              (PrinterCondition{ErrorCode::DeviceTimeout, "CUPS queue \"labels\": server " +
                                                              server.socket().string() +
                                                              ": no answer for 2 seconds"}));
    const auto waited = std::chrono::steady_clock::now() - started;
    // The lower bound shows that the port really waited for its limit and did not give up early;
    // the upper one is loose, to allow for a busy machine.
    EXPECT_GE(waited, 2s);
    EXPECT_LT(waited, 10s);
    // The server runs again before the port and the fixture are destroyed.
    server.resume();
}

// Needs no cupsd, so it stands outside the fixture and runs where the others are skipped.
TEST(CupsPrintingWithoutServer, UnreachableServerIsDeviceUnavailableAtOpen) {
    const char* nowhere = "/tmp/zorix-no-cups-server-here.sock";
    ::setenv("CUPS_SERVER", nowhere, 1);
    // libcups keeps a server name it has already read from the environment, so the name is set in
    // the library as well.
    cupsSetServer(nowhere);
    const auto condition = make_cups_printer_port("labels")->open();
    ASSERT_TRUE(condition);
    EXPECT_EQ(condition->code, ErrorCode::DeviceUnavailable);
    // Then libcups' words, "Host is down" for a socket that is not there.
    EXPECT_THAT(condition->reason,
                StartsWith("CUPS queue \"labels\": server " + std::string(nowhere) + ": "));
}

struct UnloadableLibrary {
    const char* file;
    const char* reason;
};

// The first file cannot be found. The second is a real library that loads but lacks the CUPS
// functions, which stands in for a libcups too old to have them.
TEST(CupsPrintingWithoutLibcups, QueueIsUnavailableWithWhyLibcupsCouldNotBeLoaded) {
    for (const auto& [file, reason] :
         {UnloadableLibrary{"libcups-zorix-missing.so.2",
                            "libcups is not installed (libcups-zorix-missing.so.2: cannot open "
                            "shared object file: No such file or directory)"},
          UnloadableLibrary{"libc.so.6", "libcups is too old (libc.so.6 has no cupsCancelJob2)"}}) {
        // The default limit is passed only to reach the parameter after it, the library's file
        // name.
        EXPECT_EQ(make_cups_printer_port("labels", default_cups_answer_limit, file)->open(),
                  (PrinterCondition{ErrorCode::DeviceUnavailable,
                                    std::string("CUPS queue \"labels\": ") + reason}));
    }
}

} // namespace
} // namespace zorix::testing
