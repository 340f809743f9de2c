// Arbitrary lines and blank counts into the printer channel, over a port that records the
// bytes and may fail at any byte or at opening. The stream is checked against a model of
// the channel and against the rules any stream must keep: every CR followed by LF, at most
// 80 printable bytes between line ends, the bytes handed in coming back once the channel's
// CR LFs are taken out, the print column the bytes imply, and a failure thrown as a fault
// with its condition.
//
// Input: one byte for the failure (bits 0-1: 1 a write fails, 2 opening fails; bits 2-4 the
// condition), two for the index of the failing write, then operations: a line (a length and
// that many bytes), a run of blanks (a 16-bit count) or a flush.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "printer/printer_channel.h"
#include "support/recording_printer_port.h"

namespace {

using zorix::ErrorCode;

constexpr int line_width = 80;

[[noreturn]] void fail(const char* what, std::size_t detail = 0) {
    std::fprintf(stderr, "printer_channel invariant broken: %s (%zu)\n", what, detail);
    std::abort();
}

bool printable(std::uint8_t b) {
    return b >= 32;
}

// The column the bytes leave, by the byte classes.
int column_after(std::uint8_t b, int column) {
    if (printable(b)) return column + 1;
    if (b == 13) return 0;
    if (b == 8) return column > 0 ? column - 1 : 0;
    return column;
}

// The channel's rules, written out once more.
struct ModelChannel {
    std::string out;
    int column = 0;

    void send(std::uint8_t b) {
        column = column_after(b, column);
        out.push_back(static_cast<char>(b));
        if (b == 13) out.push_back(10);
        if (printable(b) && column >= line_width) line_end();
    }
    void line_end() { send(13); }
    void line(const std::string& text) {
        if (column > 0 && static_cast<int>(text.size()) > line_width - column) line_end();
        for (unsigned char b : text)
            send(b);
        line_end();
    }
    void spaces(std::int16_t count) {
        for (int n = count < 0 ? 0 : count % line_width; n > 0; --n)
            send(32);
    }
};

// Rules every stream keeps, whatever was handed in.
void check_stream(const std::string& out, const std::string& handed_in) {
    int column = 0;
    std::string without_line_ends;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(out[i]);
        column = column_after(b, column);
        if (column > line_width) fail("more than 80 printable bytes on a printer line", i);
        if (b == 13) {
            if (i + 1 == out.size() || out[i + 1] != 10) fail("CR without LF", i);
            ++i; // the channel's LF
            continue;
        }
        if (printable(b) && column == line_width && (i + 2 > out.size() || out[i + 1] != 13))
            fail("no line end after the 80th printable byte", i);
        without_line_ends.push_back(out[i]);
    }
    std::string expected;
    for (char b : handed_in)
        if (b != 13) expected.push_back(b);
    if (without_line_ends != expected) fail("the bytes handed in do not come back in order");
}

int column_of(const std::string& out) {
    int column = 0;
    for (unsigned char b : out)
        column = column_after(b, column);
    return column;
}

constexpr std::array<ErrorCode, 6> conditions{
    ErrorCode::DeviceTimeout, ErrorCode::DeviceFault,       ErrorCode::OutOfPaper,
    ErrorCode::DeviceIoError, ErrorCode::DeviceUnavailable, ErrorCode::PermissionDenied};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto failure = input.ConsumeIntegral<std::uint8_t>();
    const auto fail_index = input.ConsumeIntegral<std::uint16_t>();
    const ErrorCode condition = conditions[(failure >> 2) % conditions.size()];
    const bool write_fails = (failure & 3) == 1;
    const bool open_fails = (failure & 3) == 2;

    zorix::testing::RecordingPrinterPort port;
    if (write_fails) port.fail_at(fail_index, condition);
    if (open_fails) port.fail_open(condition);
    zorix::PrinterChannel channel(port);

    ModelChannel model;
    std::string handed_in;
    std::optional<ErrorCode> fault;
    try {
        while (input.remaining_bytes() > 0) {
            const auto operation = input.ConsumeIntegral<std::uint8_t>() % 8;
            if (operation < 5) {
                const std::string text =
                    input.ConsumeBytesAsString(input.ConsumeIntegralInRange<std::size_t>(0, 250));
                model.line(text);
                handed_in += text;
                channel.printer_line(text);
            } else if (operation < 7) {
                const auto count = input.ConsumeIntegral<std::int16_t>();
                model.spaces(count);
                handed_in.append(count < 0 ? 0 : count % line_width, ' ');
                channel.printer_spaces(count);
            } else {
                channel.flush();
            }
            if (channel.print_column() != column_of(port.bytes))
                fail("print column differs from the bytes", channel.print_column());
            if (channel.print_column() != model.column) fail("print column differs from the model");
            if (channel.is_open() != !model.out.empty()) fail("device opened at the wrong time");
        }
    } catch (const zorix::PrinterFault& thrown) {
        fault = thrown.condition.code;
    }
    channel.close();

    const bool failed =
        (write_fails && fail_index < model.out.size()) || (open_fails && !model.out.empty());
    if (failed) {
        if (fault != condition) fail("failure thrown with the wrong condition");
        const std::size_t sent = write_fails ? fail_index : 0;
        if (port.bytes != model.out.substr(0, sent)) fail("bytes before the failure differ");
        if (port.writes != (open_fails ? 0 : sent + 1)) fail("writes after the failure");
        return 0;
    }
    if (fault) fail("a fault without a failure", static_cast<std::size_t>(*fault));
    if (port.bytes != model.out) fail("stream differs from the model");
    if (port.opens != (model.out.empty() ? 0 : 1)) fail("device opened more than once", port.opens);
    check_stream(port.bytes, handed_in);
    return 0;
}
