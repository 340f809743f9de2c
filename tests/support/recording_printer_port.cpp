/*
 * Counts each call before deciding its outcome, so failed calls count too.
 */
#include "support/recording_printer_port.h"

namespace zorix::testing {

std::optional<PrinterCondition> RecordingPrinterPort::open() {
    ++opens;
    return open_failure_;
}

std::optional<PrinterCondition> RecordingPrinterPort::write_byte(std::uint8_t byte) {
    const std::size_t index = writes++;
    // With a failure set at 3, bytes 0 to 2 are recorded and every later write fails.
    if (failure_ && index >= failure_->index) return failure_->condition;
    bytes.push_back(static_cast<char>(byte));
    return std::nullopt;
}

std::optional<PrinterCondition> RecordingPrinterPort::flush() {
    ++flushes;
    return flush_failure_;
}

} // namespace zorix::testing
