#include "printer/printer_channel.h"

namespace zorix {

namespace {
constexpr std::uint8_t carriage_return = 13;
constexpr std::uint8_t line_feed = 10;
constexpr std::uint8_t backspace = 8;
constexpr std::uint8_t blank = 32;

bool is_printable(std::uint8_t byte) {
    return byte >= 32;
}
} // namespace

PrinterChannel::PrinterChannel(PrinterPort& port, TextConsole& console)
    : port_(port), console_(console) {}

void PrinterChannel::printer_line(std::string_view text, std::source_location where) {
    last_call_ = where;
    // A text that does not fit in the rest of the printer line starts a line of its own.
    if (print_column_ > 0 && text.size() > std::size_t{line_width} - print_column_)
        send_line_end(where);
    for (unsigned char byte : text)
        send_byte(byte, where);
    send_line_end(where);
}

void PrinterChannel::printer_spaces(std::int16_t count, std::source_location where) {
    last_call_ = where;
    const int blanks = count < 0 ? 0 : count % line_width;
    for (int i = 0; i < blanks; ++i)
        send_byte(blank, where);
}

void PrinterChannel::flush() {
    if (!is_open_) return;
    // A spooler reports a failed submission here; it belongs to the job's last call.
    if (const auto condition = port_.flush()) console_.report_fatal_error(*condition, last_call_);
}

void PrinterChannel::close() {
    if (!is_open_) return;
    port_.close();
    is_open_ = false;
}

void PrinterChannel::open_printer(std::source_location where) {
    if (const auto condition = port_.open()) console_.report_fatal_error(*condition, where);
    is_open_ = true;
}

void PrinterChannel::write(std::uint8_t byte, std::source_location where) {
    if (const auto condition = port_.write_byte(byte))
        console_.report_fatal_error(*condition, where);
}

void PrinterChannel::send_byte(std::uint8_t byte, std::source_location where, bool line_end_lf) {
    if (!is_open_) open_printer(where);

    if (is_printable(byte))
        ++print_column_;
    else if (byte == carriage_return)
        print_column_ = 0;
    else if (byte == backspace && print_column_ > 0)
        --print_column_;

    // The LF of a line end was already written right after its CR.
    if (!(line_end_lf && after_cr_)) write(byte, where);
    after_cr_ = byte == carriage_return;
    if (byte == carriage_return) write(line_feed, where);

    if (is_printable(byte) && print_column_ >= line_width) send_byte(carriage_return, where);
}

void PrinterChannel::send_line_end(std::source_location where) {
    send_byte(carriage_return, where);
    send_byte(line_feed, where, true);
}

} // namespace zorix
