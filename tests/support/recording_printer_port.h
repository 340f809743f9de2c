// A printer port for tests: records the bytes it takes, and can be told to
// report a condition at byte N, when it is opened, or when it is flushed (a spooler's
// refused submission).
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "printer/printer_port.h"

namespace zorix {

// For test messages: the code and the reason.
inline void PrintTo(const PrinterCondition& condition, std::ostream* out) {
    *out << static_cast<int>(condition.code) << " \"" << condition.reason << '"';
}

} // namespace zorix

namespace zorix::testing {

class RecordingPrinterPort final : public PrinterPort {
  public:
    static constexpr const char* default_reason = "test printer: made to fail";

    std::optional<PrinterCondition> open() override;
    std::optional<PrinterCondition> write_byte(std::uint8_t byte) override;
    std::optional<PrinterCondition> flush() override;
    void close() override { ++closes; }

    // Fail the write of byte number `index` (from 0) with `code`; that byte is not recorded.
    void fail_at(std::size_t index, ErrorCode code, std::string reason = default_reason) {
        failure_ = {index, {code, std::move(reason)}};
    }
    void fail_open(ErrorCode code, std::string reason = default_reason) {
        open_failure_ = {code, std::move(reason)};
    }
    void fail_flush(ErrorCode code, std::string reason = default_reason) {
        flush_failure_ = {code, std::move(reason)};
    }

    std::string bytes;
    int opens = 0;
    int closes = 0;
    int flushes = 0;
    std::size_t writes = 0; // write_byte calls, the failing one included

  private:
    struct Failure {
        std::size_t index;
        PrinterCondition condition;
    };
    std::optional<Failure> failure_;
    std::optional<PrinterCondition> open_failure_;
    std::optional<PrinterCondition> flush_failure_;
};

} // namespace zorix::testing
