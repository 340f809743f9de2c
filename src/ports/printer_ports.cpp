/*
 * Builds the printer port that a ZORIX_LPT1 setting asks for. The checked setting gives a kind and
 * a target; the kind picks the port, which gets the target and the caller's PrinterWait. Support
 * for the renderer and for CUPS is settled by the preprocessor, and a kind the build lacks still
 * yields a port, one that answers with the reason.
 */
#include "ports/printer_ports.h"

#include <cstdlib>
#include <string>

#include "ports/cups_pdf_printer_port.h"
#include "ports/cups_printer_port.h"
#include "ports/device_printer_port.h"
#include "ports/file_printer_port.h"
#include "ports/render_printer_port.h"

namespace zorix {

namespace {

// A printer this build cannot drive: there is no such printer.
class UnavailablePrinterPort final : public PrinterPort {
  public:
    explicit UnavailablePrinterPort(std::string reason)
        : condition_{ErrorCode::DeviceUnavailable, std::move(reason)} {}
    // The condition built in the constructor is returned at each open and each byte, so trying
    // again cannot succeed.
    std::optional<PrinterCondition> open() override { return condition_; }
    std::optional<PrinterCondition> write_byte(std::uint8_t) override { return condition_; }
    void close() override {}

  private:
    PrinterCondition condition_;
};

// `setting` is the whole text, kept for messages, while `rest` is only what follows its prefix. A
// build without the renderer reads `setting` alone.
std::unique_ptr<PrinterPort> make_rendered_port(std::string_view setting,
                                                [[maybe_unused]] RenderTarget target,
                                                [[maybe_unused]] const std::string& rest,
                                                [[maybe_unused]] PrinterWait& wait) {
#ifndef ZORIX_HAVE_RENDER
    return std::make_unique<UnavailablePrinterPort>(
        "printer " + std::string(setting) + ": ZORIX was built without zorix-render (cairo)");
#else
    // A file target needs no submitter: the port calls it only for CupsPdf jobs.
    if (target != RenderTarget::CupsPdf)
        return std::make_unique<RenderPrinterPort>(std::string(setting), target, rest,
                                                   PdfSubmitter{}, renderer_program(), wait);
#ifdef ZORIX_HAVE_CUPS
    // ZORIX_STOCK has been checked at start-up.
    const char* stock = std::getenv("ZORIX_STOCK");
    // getenv gives null for an unset variable, so an empty text is parsed in its place, and a
    // default Stock is used when parsing yields none.
    return make_cups_pdf_printer_port(
        rest, paper::parse_stock(stock ? stock : "").value_or(paper::Stock{}), wait);
#else
    return std::make_unique<UnavailablePrinterPort>("CUPS queue \"" + rest +
                                                    "\": ZORIX was built without CUPS");
#endif
#endif
}

} // namespace

std::unique_ptr<PrinterPort> make_printer_port(std::string_view setting, PrinterWait& wait) {
    // The form must have been accepted before: on a refused one value() throws
    // std::bad_optional_access.
    const PrinterSetting printer = check_printer_setting(setting).setting.value();
    const std::string& target = printer.target;
    switch (printer.kind) {
    case PrinterKind::Device:
        return std::make_unique<DevicePrinterPort>(target, DevicePrinterPort::default_write_limit,
                                                   system_device_calls(), wait);
    case PrinterKind::Cups:
#ifdef ZORIX_HAVE_CUPS
        return make_cups_printer_port(target, default_cups_answer_limit, cups_library_file, wait);
#else
        return std::make_unique<UnavailablePrinterPort>("CUPS queue \"" + target +
                                                        "\": ZORIX was built without CUPS");
#endif
    case PrinterKind::File:
        return std::make_unique<FilePrinterPort>(target, wait);
    case PrinterKind::Pdf:
        return make_rendered_port(setting, RenderTarget::Pdf, target, wait);
    case PrinterKind::Png:
        return make_rendered_port(setting, RenderTarget::Png, target, wait);
    case PrinterKind::CupsPdf:
        return make_rendered_port(setting, RenderTarget::CupsPdf, target, wait);
    }
    // Reached only by a kind outside the enumerators, as each case above returns.
    return nullptr;
}

} // namespace zorix
