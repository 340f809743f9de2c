#include "support/recording_printer_port.h"

namespace zorix::testing {

std::optional<ErrorCode> RecordingPrinterPort::open() {
    ++opens;
    return open_failure_;
}

std::optional<ErrorCode> RecordingPrinterPort::write_byte(std::uint8_t byte) {
    const std::size_t index = writes++;
    if (failure_ && index >= failure_->index) return failure_->code;
    bytes.push_back(static_cast<char>(byte));
    return std::nullopt;
}

std::optional<ErrorCode> RecordingPrinterPort::flush() {
    ++flushes;
    return flush_failure_;
}

} // namespace zorix::testing
