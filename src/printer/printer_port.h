// The printer channel's view of the printer: a device or spooler that takes bytes.
#pragma once

#include <cstdint>
#include <optional>

#include "console/error_code.h"

namespace zorix {

// Every call returns the printer's condition, never throws one. A call that waits for the
// printer (a busy device, a spooler that is slow to answer) gives up when a terminating
// signal comes (SIGTERM, SIGHUP, SIGQUIT) and throws ProgramEnd with 128 plus the signal,
// as the terminal's waits do: the program ends at once, whatever the printer is doing.
class PrinterPort {
  public:
    virtual ~PrinterPort() = default;

    // Opens the printer; a condition on failure.
    virtual std::optional<ErrorCode> open() = 0;
    // Hands one byte to the printer; a condition when it cannot take it.
    virtual std::optional<ErrorCode> write_byte(std::uint8_t byte) = 0;
    // Hands over what has been collected (a spooler submits a job); devices have nothing to do.
    virtual std::optional<ErrorCode> flush() { return std::nullopt; }
    // Releases the printer at the end of the program.
    virtual void close() = 0;
};

} // namespace zorix
