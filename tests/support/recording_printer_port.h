// A printer port for tests: records the bytes it takes, and can be told to
// report a condition at byte N, when it is opened, or when it is flushed (a spooler's
// refused submission).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "printer/printer_port.h"

namespace zorix::testing {

class RecordingPrinterPort final : public PrinterPort {
  public:
    std::optional<ErrorCode> open() override;
    std::optional<ErrorCode> write_byte(std::uint8_t byte) override;
    std::optional<ErrorCode> flush() override;
    void close() override { ++closes; }

    // Fail the write of byte number `index` (from 0) with `code`; that byte is not recorded.
    void fail_at(std::size_t index, ErrorCode code) { failure_ = {index, code}; }
    void fail_open(ErrorCode code) { open_failure_ = code; }
    void fail_flush(ErrorCode code) { flush_failure_ = code; }

    std::string bytes;
    int opens = 0;
    int closes = 0;
    int flushes = 0;
    std::size_t writes = 0; // write_byte calls, the failing one included

  private:
    struct Failure {
        std::size_t index;
        ErrorCode code;
    };
    std::optional<Failure> failure_;
    std::optional<ErrorCode> open_failure_;
    std::optional<ErrorCode> flush_failure_;
};

} // namespace zorix::testing
