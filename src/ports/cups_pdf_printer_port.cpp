/*
 * Joins a renderer to a CUPS queue: printer bytes go into the renderer, and each PDF it hands back
 * is submitted through a callback. The callback's condition returns to the renderer, whose own
 * results this port passes on. The queue must be opened before any PDF arrives, since submitting
 * uses the session that opening creates.
 */
#if defined(ZORIX_HAVE_CUPS) && defined(ZORIX_HAVE_RENDER)

#include "ports/cups_pdf_printer_port.h"

#include <cstdio>
#include <vector>

#include "ports/cups_queue.h"

namespace zorix {

namespace {

// The stock's width by the length of its sheet, as a self-describing media name.
std::string media_of(const paper::Stock& stock) {
    // %g drops trailing zeros: width 4 and sheet length 6.5 give "custom_zorix_4x6.5in".
    char size[64];
    std::snprintf(size, sizeof size, "custom_zorix_%gx%gin", stock.width, stock.sheet_length);
    return size;
}

class CupsPdfPrinterPort final : public PrinterPort {
  public:
    // `queue` is copied into queue_, not moved, because the renderer's name is built from it
    // afterwards.
    CupsPdfPrinterPort(std::string queue, const paper::Stock& stock, PrinterWait& wait,
                       std::string renderer)
        : queue_(queue, default_cups_answer_limit, cups_library_file, wait),
          attributes_{{"print-scaling", "none"}, {"media", media_of(stock)}},
          renderer_(
              "cups+pdf:" + queue, RenderTarget::CupsPdf, "",
              [this](std::string_view pdf) {
                  // The callback holds `this`, so the port must stay at one address for as long as
                  // the renderer may call it.
                  return queue_.submit(pdf, cups_pdf_format, attributes_);
              },
              std::move(renderer), wait) {}

    std::optional<PrinterCondition> open() override {
        // On a queue condition the renderer is not started.
        if (auto condition = end_on_signal(queue_.open())) return condition;
        return renderer_.open();
    }
    std::optional<PrinterCondition> write_byte(std::uint8_t byte) override {
        return renderer_.write_byte(byte);
    }
    // A submission that a terminating signal cut short ends the program there.
    std::optional<PrinterCondition> flush() override { return end_on_signal(renderer_.flush()); }
    // Unlike flush(), this passes the renderer's condition on without checking for a terminating
    // signal.
    std::optional<PrinterCondition> finish(ProgramEnding ending) override {
        return renderer_.finish(ending);
    }
    void close() override { renderer_.close(); }

  private:
    // Order matters: members are destroyed in reverse, so renderer_ goes first, while the queue
    // and attributes its callback uses still exist.
    CupsQueue queue_;
    std::vector<CupsJobAttribute> attributes_;
    RenderPrinterPort renderer_;
};

} // namespace

std::unique_ptr<PrinterPort> make_cups_pdf_printer_port(std::string queue,
                                                        const paper::Stock& stock,
                                                        PrinterWait& wait, std::string renderer) {
    return std::make_unique<CupsPdfPrinterPort>(std::move(queue), stock, wait, std::move(renderer));
}

} // namespace zorix

#endif
