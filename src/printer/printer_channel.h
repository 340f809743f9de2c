// The printer channel: lines and blanks to the printer, with column counting, line breaks
// at 80 printable bytes and CR LF line ends. A printer condition is thrown as a PrinterFault.
#pragma once

#include <cstdint>
#include <source_location>
#include <string_view>

#include "printer/printer_fault.h"
#include "printer/printer_port.h"

namespace zorix {

class PrinterChannel {
  public:
    explicit PrinterChannel(PrinterPort& port);

    void printer_line(std::string_view text,
                      std::source_location where = std::source_location::current());
    void printer_spaces(std::int16_t count,
                        std::source_location where = std::source_location::current());

    // Hands collected output over (a spooler's job, a file's); run before every keyboard wait.
    void flush();
    // Hands over what is left and releases the device at the end of the program; the
    // condition when printed output could not be kept.
    std::optional<PrinterCondition> close(ProgramEnding ending = ProgramEnding::Normal);

    bool is_open() const { return is_open_; }
    std::uint8_t print_column() const { return print_column_; }

  private:
    void open_printer(std::source_location where);
    // Sends one byte with the column and break rules; a CR goes out as CR LF.
    void send_byte(std::uint8_t byte, std::source_location where);
    void send_line_end(std::source_location where);
    // One byte to the port; a condition is thrown as a fault at `where`.
    void write(std::uint8_t byte, std::source_location where);

    PrinterPort& port_;
    bool is_open_ = false;
    std::uint8_t print_column_ = 0;
    static constexpr std::uint8_t line_width = 80;
    // The job's last printer call, where a failed hand-over at flush() is reported.
    std::source_location last_call_ = std::source_location::current();
};

} // namespace zorix
