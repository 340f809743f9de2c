#include "printer/printer_channel.h"

#include <utility>

#include "printer/control_codes.h"

namespace zorix {

namespace {
bool is_printable(std::uint8_t byte) {
    return byte >= control::blank;
}
} // namespace

PrinterChannel::PrinterChannel(PrinterPort& port) : port_(port) {}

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
        send_byte(control::blank, where);
}

void PrinterChannel::flush() {
    if (!is_open_) return;
    // A spooler's failed submission, or a file's failed write, is reported here; it belongs
    // to the job's last call.
    if (auto condition = port_.flush()) throw PrinterFault{*std::move(condition), last_call_};
}

std::optional<PrinterCondition> PrinterChannel::close(ProgramEnding ending) {
    if (!is_open_) return std::nullopt;
    auto lost = port_.finish(ending);
    port_.close();
    is_open_ = false;
    return lost;
}

void PrinterChannel::open_printer(std::source_location where) {
    if (auto condition = port_.open()) throw PrinterFault{*std::move(condition), where};
    is_open_ = true;
}

void PrinterChannel::write(std::uint8_t byte, std::source_location where) {
    if (auto condition = port_.write_byte(byte)) throw PrinterFault{*std::move(condition), where};
}

void PrinterChannel::send_byte(std::uint8_t byte, std::source_location where) {
    if (!is_open_) open_printer(where);

    if (is_printable(byte))
        ++print_column_;
    else if (byte == control::cr)
        print_column_ = 0;
    else if (byte == control::bs && print_column_ > 0)
        --print_column_;

    write(byte, where);
    if (byte == control::cr) write(control::lf, where);

    if (is_printable(byte) && print_column_ >= line_width) send_line_end(where);
}

// Every CR goes out as CR LF, so a line end is one CR.
void PrinterChannel::send_line_end(std::source_location where) {
    send_byte(control::cr, where);
}

} // namespace zorix
