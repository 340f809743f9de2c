// A file as the printer (ZORIX_LPT1=file:PATH): the bytes a device would get, added to the
// file exactly, for bug reports and for other programs to read. The file is made when
// missing and never truncated.
//
// A regular file gets each job in one piece: the job's bytes are collected and written at
// the next key wait (a job longer than a megabyte in pieces of that size), under an advisory
// lock (flock) held from the job's first write to its last, so that two runs into one
// capture never mix inside a job. A job that cannot be written whole is taken out again, so
// the file holds whole jobs only. A device or a pipe gets every byte as it is printed, one
// write() each.
#pragma once

#include <chrono>
#include <string>

#include "printer/printer_port.h"
#include "printer/printer_wait.h"

namespace zorix {

class FilePrinterPort final : public PrinterPort {
  public:
    explicit FilePrinterPort(std::string path, PrinterWait& wait = no_printer_wait())
        : path_(std::move(path)), wait_(wait) {}
    ~FilePrinterPort() override { close(); }
    FilePrinterPort(const FilePrinterPort&) = delete;
    FilePrinterPort& operator=(const FilePrinterPort&) = delete;

    std::optional<PrinterCondition> open() override;
    std::optional<PrinterCondition> write_byte(std::uint8_t byte) override;
    std::optional<PrinterCondition> flush() override;
    std::optional<PrinterCondition> finish(ProgramEnding ending) override;
    void close() override;

    // How long another program may hold the capture's lock, and at a program end cut short.
    static constexpr std::chrono::seconds lock_limit{30};
    static constexpr std::chrono::milliseconds hurried_lock_limit{1000};

  private:
    // A wait while the program runs shows the screen and acts on signals; one at its end
    // counts only the clock.
    enum class Waiting { Running, Ending };

    std::optional<PrinterCondition> write_stream_byte(std::uint8_t byte);
    // Writes the collected bytes under the lock, which stays held until the job ends there.
    std::optional<PrinterCondition> write_collected(std::chrono::milliseconds limit,
                                                    Waiting waiting);
    std::optional<PrinterCondition> end_job(std::chrono::milliseconds limit, Waiting waiting);
    // Takes the capture's lock, waiting while another program holds it.
    std::optional<PrinterCondition> lock(std::chrono::milliseconds limit, Waiting waiting);
    PrinterCondition condition(int error) const;
    PrinterCondition condition(ErrorCode code, std::string_view reason) const;

    std::string path_;
    PrinterWait& wait_;
    int fd_ = -1;
    bool whole_jobs_ = false;    // a regular file
    std::string job_;            // the job's bytes not written yet
    std::size_t job_length_ = 0; // the job's bytes so far, written or not
    bool in_job_ = false;        // a job is being written, under the lock
    off_t job_start_ = 0;        // where it began
};

} // namespace zorix
