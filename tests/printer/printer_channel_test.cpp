// The printer channel against a recording port: bytes, columns, breaks, opening and failures.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/program_run.h"

namespace zorix {
namespace {

using testing::ProgramRun;

std::string repeat(std::size_t count, char byte) {
    return std::string(count, byte);
}
const std::string crlf = "\r\n";
const std::string esc = "\x1b";

struct StreamCase {
    const char* name;
    std::function<void(PrinterChannel&)> calls;
    std::string expected;
};

// Named by the case, so test listings stay readable.
void PrintTo(const StreamCase& stream_case, std::ostream* out) { *out << stream_case.name; }

class PrinterStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(PrinterStream, SendsExactlyTheseBytes) {
    ProgramRun run;
    run.run([&] { GetParam().calls(run.printer); });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.port.bytes, GetParam().expected);
}

auto line(std::string text) {
    return [text](PrinterChannel& printer) { printer.printer_line(text); };
}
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
                       printer.printer_spaces(30);
                       printer.printer_line("x");
                   },
                   repeat(80, ' ') + crlf + repeat(10, ' ') + "x" + crlf}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrinterChannel, ColumnFollowsSpacesAndReturnsToZeroAfterALine) {
    ProgramRun run;
    run.run([&] {
        run.printer.printer_spaces(94);
        EXPECT_EQ(run.printer.print_column(), 14);
        run.printer.printer_line("abc");
        EXPECT_EQ(run.printer.print_column(), 0);
    });
}

TEST(PrinterChannel, OpensOnTheFirstByteOnceAndClosesAtTheEnd) {
    ProgramRun run;
    run.run([&] {
        run.printer.printer_spaces(0);
        run.printer.flush();
        EXPECT_FALSE(run.printer.is_open());
        EXPECT_EQ(run.port.opens, 0);
        EXPECT_EQ(run.port.flushes, 0);

        run.printer.printer_line("first");
        run.printer.flush();
        run.printer.printer_line("second");
        EXPECT_TRUE(run.printer.is_open());
        EXPECT_EQ(run.port.opens, 1);
        EXPECT_EQ(run.port.flushes, 1);
        EXPECT_EQ(run.port.closes, 0);
    });
    EXPECT_EQ(run.port.opens, 1);
    EXPECT_EQ(run.port.closes, 1);
}

TEST(PrinterChannel, NeverOpenedIsNotClosed) {
    ProgramRun run;
    run.run([] {});
    EXPECT_EQ(run.port.closes, 0);
}

// The report the console gives for `code` at `where`, to compare the channel's with.
std::string report_for(ErrorCode code, std::source_location where) {
    ProgramRun reference;
    reference.terminal.type("x");
    reference.run([&] { reference.console.report_fatal_error(code, where); });
    return reference.message;
}

struct FailureCase {
    std::size_t index;
    ErrorCode code;
};

class PrinterFailure : public ::testing::TestWithParam<FailureCase> {};

// A label of two lines: "AB" CR LF "CD" CR LF; byte 2 is a CR, byte 3 the LF written after it.
TEST_P(PrinterFailure, EndsTheProgramAtTheFailingByteWithoutRetrying) {
    const auto [index, code] = GetParam();
    const std::string label = "AB\r\nCD\r\n";
    ProgramRun run;
    run.terminal.type("x"); // the key that the closing sequence waits for
    run.port.fail_at(index, code);
    const auto first = std::source_location::current();
    const auto second = std::source_location::current();
    bool returned = false;
    run.run([&] {
        run.printer.printer_line("AB", first);
        run.printer.printer_line("CD", second);
        returned = true;
    });
    EXPECT_FALSE(returned);
    EXPECT_EQ(run.status, static_cast<int>(code));
    EXPECT_TRUE(run.message.starts_with(error_message(code))) << run.message;
    EXPECT_EQ(run.message, report_for(code, index < 4 ? first : second));
    EXPECT_EQ(run.port.bytes, label.substr(0, index));
    EXPECT_EQ(run.port.writes, index + 1);
    EXPECT_EQ(run.port.opens, 1);
    EXPECT_EQ(run.port.closes, 1);
}

INSTANTIATE_TEST_SUITE_P(Channel, PrinterFailure,
                         ::testing::Values(FailureCase{0, ErrorCode::DeviceTimeout},
                                           FailureCase{1, ErrorCode::OutOfPaper},
                                           FailureCase{3, ErrorCode::DeviceFault},
                                           FailureCase{5, ErrorCode::DeviceIoError},
                                           FailureCase{7, ErrorCode::PermissionDenied}));

TEST(PrinterChannel, FailureToOpenEndsTheProgramBeforeAnyByte) {
    ProgramRun run;
    run.terminal.type("x");
    run.port.fail_open(ErrorCode::DeviceUnavailable);
    const auto where = std::source_location::current();
    run.run([&] { run.printer.printer_spaces(14, where); });
    EXPECT_EQ(run.status, 68);
    EXPECT_EQ(run.message, report_for(ErrorCode::DeviceUnavailable, where));
    EXPECT_EQ(run.port.writes, 0u);
    EXPECT_FALSE(run.printer.is_open());
    EXPECT_EQ(run.port.closes, 0);
}

// A spooler that refuses its submission.
class RefusingSpooler final : public PrinterPort {
  public:
    std::optional<ErrorCode> open() override { return std::nullopt; }
    std::optional<ErrorCode> write_byte(std::uint8_t) override { return std::nullopt; }
    std::optional<ErrorCode> flush() override { return ErrorCode::DeviceIoError; }
    void close() override {}
};

TEST(PrinterChannel, RefusedSubmissionIsReportedAtTheJobsLastCall) {
    testing::ScriptedTerminal terminal;
    terminal.type("x");
    TextConsole console(terminal);
    RefusingSpooler spooler;
    PrinterChannel printer(spooler, console);
    const auto where = std::source_location::current();
    std::string message;
    int status = -1;
    try {
        printer.printer_line("label", where);
        printer.flush();
    } catch (const ProgramEnd& end) {
        status = end.status;
        message = end.message;
    }
    EXPECT_EQ(status, 57);
    EXPECT_EQ(message, report_for(ErrorCode::DeviceIoError, where));
}

} // namespace
} // namespace zorix
