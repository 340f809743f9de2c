// The printer channel against a recording port: bytes, columns, breaks, opening and faults.
#include <functional>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "printer/printer_channel.h"
#include "support/recording_printer_port.h"

namespace zorix {
namespace {

using testing::RecordingPrinterPort;

std::string repeat(std::size_t count, char byte) {
    return std::string(count, byte);
}
const std::string crlf = "\r\n";
const std::string esc = "\x1b";

// One row of the table: the calls run on a fresh channel, and expected holds the whole byte
// stream, so a surplus byte fails as surely as a lost one.
struct StreamCase {
    const char* name;
    std::function<void(PrinterChannel&)> calls;
    std::string expected;
};

// Named by the case, so test listings stay readable.
void PrintTo(const StreamCase& stream_case, std::ostream* out) {
    *out << stream_case.name;
}

class PrinterStream : public ::testing::TestWithParam<StreamCase> {};

// Nothing flushes or closes the channel before the comparison, so the bytes must have reached the
// port by the time the calls return.
TEST_P(PrinterStream, SendsExactlyTheseBytes) {
    RecordingPrinterPort port;
    PrinterChannel printer(port);
    GetParam().calls(printer);
    EXPECT_EQ(port.bytes, GetParam().expected);
}

// The lambda keeps its own copy of the text, because it is stored in a StreamCase and runs long
// after this function has returned.
auto line(std::string text) {
    return [text](PrinterChannel& printer) { printer.printer_line(text); };
}
// Both calls go to the same channel, so the line starts at the column the blanks left. That is
// what makes the break depend on the blanks and the text together.
auto spaces_then_line(std::int16_t count, std::string text) {
    return [count, text](PrinterChannel& printer) {
        printer.printer_spaces(count);
        printer.printer_line(text);
    };
}
auto spaces(std::int16_t count) {
    return [count](PrinterChannel& printer) { printer.printer_spaces(count); };
}

const std::string zip = "12345-6789";

// The cases turn on column 80. From column 0, a text of 81 fills one line and puts its last byte
// on the next. After 14 blanks a text of 66 just fits (14 + 66 = 80), but one of 67 would reach
// 81, so the break comes before the text and all 67 stay together. A single count of blanks is
// reduced modulo 80 first: 80 sends nothing, 94 sends 14 and 32767 sends 47, while negative counts
// send nothing. A CR in the text gets an LF of its own, which is why "a\r\nb" goes out with two
// LFs.
INSTANTIATE_TEST_SUITE_P(
    Channel, PrinterStream,
    ::testing::Values(
        StreamCase{"DoubleWidthOn", line(esc + "W1"), esc + "W1" + crlf},
        StreamCase{"DoubleWidthOff", line(esc + "W0"), esc + "W0" + crlf},
        StreamCase{"EmptyLine", line(""), crlf},
        StreamCase{"IndentedZip", spaces_then_line(14, zip), repeat(14, ' ') + zip + crlf},
        // A full line breaks by itself, so the line end leaves an empty printer line.
        StreamCase{"Text80", line(repeat(80, 'a')), repeat(80, 'a') + crlf + crlf},
        StreamCase{"Text81", line(repeat(81, 'a')), repeat(80, 'a') + crlf + "a" + crlf},
        StreamCase{"Text159", line(repeat(159, 'a')),
                   repeat(80, 'a') + crlf + repeat(79, 'a') + crlf},
        StreamCase{"Text160", line(repeat(160, 'a')),
                   repeat(80, 'a') + crlf + repeat(80, 'a') + crlf + crlf},
        // Control bytes are not counted: 79 printable bytes among them never break.
        StreamCase{"ControlsAmong79", line(repeat(40, 'a') + esc + "\x0f\x12\t" + repeat(39, 'b')),
                   repeat(40, 'a') + esc + "\x0f\x12\t" + repeat(39, 'b') + crlf},
        // "W" and "1" count, ESC does not: 78 more bytes reach column 80.
        StreamCase{"EscapeCountsTwo", line(esc + "W1" + repeat(78, 'a')),
                   esc + "W1" + repeat(78, 'a') + crlf + crlf},
        StreamCase{"CrInTextResetsColumn", line(repeat(70, 'a') + "\r" + repeat(79, 'b')),
                   repeat(70, 'a') + crlf + repeat(79, 'b') + crlf},
        StreamCase{"BsInTextStepsBack", line(repeat(79, 'a') + "\bbc"),
                   repeat(79, 'a') + "\bbc" + crlf + crlf},
        StreamCase{"BsAtColumnZeroStaysAtZero", line("\b" + repeat(80, 'a')),
                   "\b" + repeat(80, 'a') + crlf + crlf},
        StreamCase{"LfInTextUncounted", line(repeat(40, 'a') + "\n" + repeat(40, 'b')),
                   repeat(40, 'a') + "\n" + repeat(40, 'b') + crlf + crlf},
        // Only the line end's own LF is left out after a CR; an LF of the text is written.
        StreamCase{"CrLfInText", line("a\r\nb"), "a\r\n\nb" + crlf},
        StreamCase{"Spaces14Then66", spaces_then_line(14, repeat(66, 'z')),
                   repeat(14, ' ') + repeat(66, 'z') + crlf + crlf},
        StreamCase{"Spaces14Then67", spaces_then_line(14, repeat(67, 'z')),
                   repeat(14, ' ') + crlf + repeat(67, 'z') + crlf},
        StreamCase{"Spaces14ThenEmpty", spaces_then_line(14, ""), repeat(14, ' ') + crlf},
        StreamCase{"Spaces80", spaces(80), ""},
        StreamCase{"Spaces94", spaces(94), repeat(14, ' ')},
        StreamCase{"SpacesNegative", spaces(-1), ""},
        StreamCase{"SpacesMostNegative", spaces(-32768), ""},
        StreamCase{"SpacesLargest", spaces(32767), repeat(32767 % 80, ' ')},
        // Blanks break like any printable byte.
        StreamCase{"SpacesBreak",
                   [](PrinterChannel& printer) {
                       printer.printer_spaces(60);
                       // Column 60 leaves room for 20 of these 30 blanks. They fill the line, it
                       // breaks, and the other 10 start the next one. Unlike a text that does not
                       // fit, blanks are split at the edge.
                       printer.printer_spaces(30);
                       printer.printer_line("x");
                   },
                   repeat(80, ' ') + crlf + repeat(10, ' ') + "x" + crlf}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrinterChannel, ColumnFollowsSpacesAndReturnsToZeroAfterALine) {
    RecordingPrinterPort port;
    PrinterChannel printer(port);
    // 94 modulo 80 leaves 14 blanks to send, and the column counts what was sent, not what was
    // asked for.
    printer.printer_spaces(94);
    EXPECT_EQ(printer.print_column(), 14);
    printer.printer_line("abc");
    EXPECT_EQ(printer.print_column(), 0);
}

TEST(PrinterChannel, OpensOnTheFirstByteOnceAndClosesAtTheEnd) {
    RecordingPrinterPort port;
    PrinterChannel printer(port);
    // Zero blanks send no byte, so the port must stay unopened, and the flush and close that
    // follow must not reach it either.
    printer.printer_spaces(0);
    printer.flush();
    printer.close();
    EXPECT_FALSE(printer.is_open());
    EXPECT_EQ(port.opens, 0);
    EXPECT_EQ(port.flushes, 0);
    EXPECT_EQ(port.closes, 0) << "never opened, so not closed";

    printer.printer_line("first");
    printer.flush();
    // A flush hands over the bytes but keeps the port open, so this line must not open it a second
    // time.
    printer.printer_line("second");
    EXPECT_TRUE(printer.is_open());
    EXPECT_EQ(port.opens, 1);
    EXPECT_EQ(port.flushes, 1);
    EXPECT_EQ(port.closes, 0);
    printer.close();
    // Closing again is harmless: the port still sees one close.
    printer.close();
    EXPECT_EQ(port.opens, 1);
    EXPECT_EQ(port.closes, 1);
}

// Runs `calls` on the channel; the fault they throw.
std::optional<PrinterFault> fault_of(const std::function<void()>& calls) {
    // Only a PrinterFault is turned into a result. Another exception passes through and fails the
    // calling test instead of looking like an expected fault.
    try {
        calls();
    } catch (const PrinterFault& fault) {
        return fault;
    }
    return std::nullopt;
}

// File names are compared as text, since equal names need not share one pointer. The line and
// column then tell apart two places in the same file.
bool same_place(const std::source_location& a, const std::source_location& b) {
    return std::string_view(a.file_name()) == b.file_name() && a.line() == b.line() &&
           a.column() == b.column();
}

// The index counts bytes from zero across both lines of the label, including the CR and LF that
// end them.
struct FailureCase {
    std::size_t index;
    ErrorCode code;
};

class PrinterFailure : public ::testing::TestWithParam<FailureCase> {};

// A label of two lines: "AB" CR LF "CD" CR LF; byte 2 is a CR, byte 3 the LF written after it.
TEST_P(PrinterFailure, ThrowsAtTheFailingByteFromTheCallThatSentItWithoutRetrying) {
    const auto [index, code] = GetParam();
    const std::string label = "AB\r\nCD\r\n";
    RecordingPrinterPort port;
    port.fail_at(index, code);
    PrinterChannel printer(port);
    // The two places are taken on separate lines so that they differ, and passed in explicitly so
    // that the fault can be traced to one of the two calls.
    const auto first = std::source_location::current();
    const auto second = std::source_location::current();
    bool returned = false;
    const auto fault = fault_of([&] {
        printer.printer_line("AB", first);
        printer.printer_line("CD", second);
        // Reached only if neither call throws, so a fault that was swallowed would show here.
        returned = true;
    });
    ASSERT_TRUE(fault);
    EXPECT_FALSE(returned);
    EXPECT_EQ(fault->condition, (PrinterCondition{code, RecordingPrinterPort::default_reason}));
    // Bytes 0 to 3 are "AB" CR LF and belong to the first call, bytes 4 to 7 to the second. A
    // failure at 3 must therefore still name the first call, although its text is already out.
    EXPECT_TRUE(same_place(fault->where, index < 4 ? first : second));
    // Only the bytes before the failing one arrive: with index 5 that is "AB" CR LF "C".
    EXPECT_EQ(port.bytes, label.substr(0, index));
    // The refused write counts as well, so index 5 means six attempts. A seventh would be a retry
    // or a write after the fault.
    EXPECT_EQ(port.writes, index + 1);
    EXPECT_EQ(port.opens, 1);
    printer.close();
    EXPECT_EQ(port.closes, 1) << "the device stays open until the program ends";
}

// The indexes cover the very first byte, text and line end in the first call, and text and the
// very last byte in the second, each with a different code that must come through unchanged.
INSTANTIATE_TEST_SUITE_P(Channel, PrinterFailure,
                         ::testing::Values(FailureCase{0, ErrorCode::DeviceTimeout},
                                           FailureCase{1, ErrorCode::OutOfPaper},
                                           FailureCase{3, ErrorCode::DeviceFault},
                                           FailureCase{5, ErrorCode::DeviceIoError},
                                           FailureCase{7, ErrorCode::PermissionDenied}));

TEST(PrinterChannel, FailureToOpenThrowsBeforeAnyByte) {
    RecordingPrinterPort port;
    port.fail_open(ErrorCode::DeviceUnavailable, "printer /dev/lp0: No such device");
    PrinterChannel printer(port);
    const auto where = std::source_location::current();
    // Opening waits for the first byte, so the failure surfaces in this printing call and carries
    // its place, not the place where the channel was built.
    const auto fault = fault_of([&] { printer.printer_spaces(14, where); });
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->condition,
              (PrinterCondition{ErrorCode::DeviceUnavailable, "printer /dev/lp0: No such device"}));
    EXPECT_TRUE(same_place(fault->where, where));
    EXPECT_EQ(port.writes, 0u);
    // A failed open leaves the channel closed, so the close below has nothing to pass on to the
    // port.
    EXPECT_FALSE(printer.is_open());
    printer.close();
    EXPECT_EQ(port.closes, 0);
}

TEST(PrinterChannel, RefusedSubmissionIsThrownAtTheJobsLastCall) {
    RecordingPrinterPort port;
    port.fail_flush(ErrorCode::DeviceIoError, "CUPS queue \"labels\": Bad request");
    PrinterChannel printer(port);
    const auto where = std::source_location::current();
    printer.printer_line("label");
    // This is the last printing call before the flush, and the place given here is the one the
    // fault must report. The flush is called without a place of its own.
    printer.printer_spaces(3, where);
    const auto fault = fault_of([&] { printer.flush(); });
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->condition,
              (PrinterCondition{ErrorCode::DeviceIoError, "CUPS queue \"labels\": Bad request"}));
    EXPECT_TRUE(same_place(fault->where, where));
}

} // namespace
} // namespace zorix
