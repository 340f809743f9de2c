// The printer channel's view of the printer: a device or spooler that takes bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/error_code.h"

namespace zorix {

// What stopped the printer: the code the program reports, and the reason in the system's
// or the spooler's words, naming the printer setting, e.g.
// `printer /dev/lp0: No such file or directory` (standard error's line after "zorix: ").
struct PrinterCondition {
    ErrorCode code;
    std::string reason;
    bool operator==(const PrinterCondition&) const = default;
};

// How the program ends: normally, or cut short (a signal, a hangup, the break), when the
// printer may keep it only a moment longer.
enum class ProgramEnding { Normal, Hurried };

// Every call returns the printer's condition, never throws one. A call that waits for the
// printer (a busy device, a spooler that is slow to answer) gives up when a terminating
// signal comes (SIGTERM, SIGHUP, SIGQUIT) and throws ProgramEnd with 128 plus the signal,
// as the terminal's waits do: the program ends at once, whatever the printer is doing.
class PrinterPort {
  public:
    virtual ~PrinterPort() = default;

    // Opens the printer; a condition on failure.
    virtual std::optional<PrinterCondition> open() = 0;
    // Hands one byte to the printer; a condition when it cannot take it.
    virtual std::optional<PrinterCondition> write_byte(std::uint8_t byte) = 0;
    // Hands over what has been collected: a spooler submits a job, a capture writes it, a
    // rendered printer's file is drawn; devices have nothing to do.
    virtual std::optional<PrinterCondition> flush() { return std::nullopt; }
    // At the end of the program, before close(): hands over what is still collected and waits
    // until it is kept, as long as `ending` allows; the condition when printed output is lost.
    virtual std::optional<PrinterCondition> finish(ProgramEnding /*ending*/) {
        return std::nullopt;
    }
    // Releases the printer at the end of the program.
    virtual void close() = 0;
    // For a printer that draws the labels into files, once close() has written everything:
    // where they are, in words to follow "the labels are in "; empty otherwise.
    virtual std::string labels_place() const { return {}; }
};

} // namespace zorix
