// A file as the printer (ZORIX_LPT1=file:PATH): every byte appended to it exactly as a
// device would get it, one write() each, for bug reports and for other programs to read.
// The file is made when missing and never truncated.
#pragma once

#include <string>

#include "printer/printer_port.h"

namespace zorix {

class FilePrinterPort final : public PrinterPort {
  public:
    explicit FilePrinterPort(std::string path) : path_(std::move(path)) {}
    ~FilePrinterPort() override { close(); }
    FilePrinterPort(const FilePrinterPort&) = delete;
    FilePrinterPort& operator=(const FilePrinterPort&) = delete;

    std::optional<PrinterCondition> open() override;
    std::optional<PrinterCondition> write_byte(std::uint8_t byte) override;
    void close() override;

  private:
    PrinterCondition condition(int error) const;

    std::string path_;
    int fd_ = -1;
};

} // namespace zorix
