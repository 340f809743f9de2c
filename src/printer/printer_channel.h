// The printer channel: lines and blanks to the printer, with column counting,
// line breaks at 80 printable bytes, CR LF line ends and printer conditions as fatal errors.
#pragma once

#include <cstdint>
#include <source_location>
#include <string_view>

#include "console/text_console.h"
#include "printer/printer_port.h"

namespace zorix {

class PrinterChannel {
  public:
    PrinterChannel(PrinterPort& port, TextConsole& console);

    void printer_line(std::string_view text,
                      std::source_location where = std::source_location::current());
    void printer_spaces(std::int16_t count,
                        std::source_location where = std::source_location::current());

    // Hands collected output to a spooler; run before every keyboard wait.
    void flush();
    // Releases the device at the end of the program.
    void close();

    bool is_open() const { return is_open_; }
    std::uint8_t print_column() const { return print_column_; }

  private:
    void open_printer(std::source_location where);
    // Sends one byte with the column, CR and break rules; `line_end_lf` marks the LF of a
    // line end, which the CR before it has already written.
    void send_byte(std::uint8_t byte, std::source_location where, bool line_end_lf = false);
    void send_line_end(std::source_location where);
    // One byte to the port; a condition ends the program, reported at `where`.
    void write(std::uint8_t byte, std::source_location where);

    PrinterPort& port_;
    TextConsole& console_;
    bool is_open_ = false;
    std::uint8_t print_column_ = 0;
    static constexpr std::uint8_t line_width = 80;
    bool after_cr_ = false;
    // The job's last printer call, where a spooler's failed submission is reported.
    std::source_location last_call_ = std::source_location::current();
};

} // namespace zorix
