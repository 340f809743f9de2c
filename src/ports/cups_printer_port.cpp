/*
 * Gathers printer bytes in memory and submits them to a CUPS queue as one document. Both flush()
 * and close() empty the buffer before submitting, so no byte is offered twice, whatever the
 * outcome.
 */
#ifdef ZORIX_HAVE_CUPS

#include "ports/cups_printer_port.h"

#include <cstdio>
#include <string>
#include <utility>

namespace zorix {
namespace {

class CupsPrinterPort final : public PrinterPort {
  public:
    CupsPrinterPort(std::string queue, std::chrono::seconds answer_limit, const char* library_file,
                    PrinterWait& wait)
        : queue_(std::move(queue), answer_limit, library_file, wait) {}

    std::optional<PrinterCondition> open() override { return end_on_signal(queue_.open()); }

    std::optional<PrinterCondition> write_byte(std::uint8_t byte) override {
        // Zero bytes survive, since the document is submitted by its length and not as a C string.
        pending_.push_back(static_cast<char>(byte));
        return std::nullopt;
    }

    std::optional<PrinterCondition> flush() override {
        // Two flushes in a row make one job, not a second empty one.
        if (pending_.empty()) return std::nullopt;
        // A failed job is not offered again: the program ends with its report.
        const std::string document = std::exchange(pending_, {});
        // If this throws the program's end, pending_ is already empty, so a later close() sends
        // nothing.
        return end_on_signal(queue_.submit(document, cups_raw_format));
    }

    void close() override {
        const std::size_t count = pending_.size();
        if (count == 0) return;
        const std::string document = std::exchange(pending_, {});
        // end_on_signal() is not applied here, so a condition met under a terminating signal is
        // printed like the others.
        if (const auto condition = queue_.submit(document, cups_raw_format))
            std::fprintf(
                stderr, "zorix: %zu bytes for CUPS queue \"%s\" were not printed: %s (%s)\n", count,
                queue_.name().c_str(), std::string(error_message(condition->code)).c_str(),
                queue_.last_error().c_str());
    }

  private:
    CupsQueue queue_;
    std::string pending_;
};

} // namespace

// The queue keeps `library_file` as a pointer and `wait` as a reference, so both must outlive the
// port.
std::unique_ptr<PrinterPort> make_cups_printer_port(std::string queue,
                                                    std::chrono::seconds answer_limit,
                                                    const char* library_file, PrinterWait& wait) {
    return std::make_unique<CupsPrinterPort>(std::move(queue), answer_limit, library_file, wait);
}

} // namespace zorix

#endif // ZORIX_HAVE_CUPS
