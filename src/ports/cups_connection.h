// A connection of ZORIX's own to the CUPS server, whose every wait ends at an answer limit
// or a terminating signal. While the server is silent, the screen is shown and the
// terminal's signals are handled through the program's PrinterWait.
#pragma once

#include <chrono>
#include <exception>

#include "ports/cups_library.h"
#include "printer/printer_wait.h"

namespace zorix {

class CupsConnection {
  public:
    CupsConnection(const CupsLibrary& cups, std::chrono::seconds answer_limit, PrinterWait& wait)
        : cups_(cups), answer_limit_(answer_limit), wait_(wait) {}
    ~CupsConnection() { close(); }
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    // Connects, unless connected. Each attempt is short, so that a terminating signal is
    // seen between them. False when the server refused at once or no attempt succeeded
    // before the wait gave up (gave_up()).
    bool open();
    void close();
    http_t* http() const { return http_; }

    // A request is about to wait for the server's answer: the limit counts from now.
    void start_waiting();
    // The last wait ended on the limit or a terminating signal, not an answer.
    bool gave_up() const { return gave_up_; }
    std::chrono::seconds answer_limit() const { return answer_limit_; }

    // Once libcups has returned: throws the program's end met in a wait (a terminating
    // signal while stopped, the terminal gone), which could not cross libcups' C.
    void end_program_if_met();

  private:
    static int on_silence(http_t*, void* connection);
    bool keep_waiting();
    void attend_program();

    const CupsLibrary& cups_;
    std::chrono::seconds answer_limit_;
    PrinterWait& wait_;
    http_t* http_ = nullptr;
    std::chrono::steady_clock::time_point deadline_;
    bool gave_up_ = false;
    bool screen_shown_ = false;      // in this wait
    std::exception_ptr program_end_; // met in a wait, thrown once libcups has returned
};

} // namespace zorix
