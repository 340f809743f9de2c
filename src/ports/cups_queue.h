// A CUPS queue that takes ZORIX's jobs, each one document in a given format, over a
// connection of ZORIX's own whose every wait ends at an answer limit or a terminating
// signal. While the server is silent, the screen is shown and the terminal's signals are
// handled through the program's PrinterWait. The printer ports for CUPS queues submit
// through it.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "printer/printer_port.h"
#include "printer/printer_wait.h"

namespace zorix {

// A server that has not answered a request within this limit is a printer that is not
// ready (Device timeout), as a device that takes no byte.
inline constexpr std::chrono::seconds default_cups_answer_limit{30};
inline constexpr const char* cups_library_file = "libcups.so.2";

// The document formats, as CUPS names them.
inline constexpr const char* cups_raw_format = "application/vnd.cups-raw";
inline constexpr const char* cups_pdf_format = "application/pdf";

// A job attribute of keyword value, such as print-scaling=none.
struct CupsJobAttribute {
    const char* name;
    std::string value;
};

// Defined only in builds with the libcups headers (ZORIX_HAVE_CUPS). Throws only the
// program's end (ProgramEnd) that `wait` met while handling a signal.
class CupsQueue {
  public:
    explicit CupsQueue(std::string name,
                       std::chrono::seconds answer_limit = default_cups_answer_limit,
                       const char* library_file = cups_library_file,
                       PrinterWait& wait = no_printer_wait());
    ~CupsQueue();
    CupsQueue(const CupsQueue&) = delete;
    CupsQueue& operator=(const CupsQueue&) = delete;

    // Loads libcups the first time, then asks the server about the queue: a missing
    // queue or library, an unreachable server or a queue that rejects jobs is a condition.
    std::optional<PrinterCondition> open();
    // Sends `document` as one job of one document in `format`, with `attributes`, once
    // open() has succeeded.
    std::optional<PrinterCondition> submit(std::string_view document, const char* format,
                                           std::span<const CupsJobAttribute> attributes = {});

    const std::string& name() const { return name_; }
    // The server's words for the last failure.
    const std::string& last_error() const { return last_error_; }

  private:
    struct Session; // libcups and the connection

    std::string name_;
    std::chrono::seconds answer_limit_;
    const char* library_file_;
    PrinterWait& wait_;
    std::string last_error_;
    std::unique_ptr<Session> session_;
};

// Returns `condition`; but when a terminating signal made the queue give up, ends the
// program there (ProgramEnd, 128 plus the signal), as a printer port's wait does.
std::optional<PrinterCondition> end_on_signal(std::optional<PrinterCondition> condition);

} // namespace zorix
