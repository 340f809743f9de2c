/*
 * Maps the printer setting to a concrete port by its prefix; text without a known prefix is taken
 * as a device path. What can be driven depends on the build: where CUPS or rendering is compiled
 * out, the caller still gets a port, whose open and write report the reason. The choice itself
 * therefore has no error result, and trouble surfaces when the port is used.
 */
#include "platform/printer_ports.h"

#include <cstdlib>
#include <string>

#include "platform/cups_pdf_printer_port.h"
#include "platform/cups_printer_port.h"
#include "platform/device_printer_port.h"
#include "platform/file_printer_port.h"
#include "platform/render_printer_port.h"

namespace zorix {

namespace {

constexpr std::string_view cups_prefix = "cups:";
constexpr std::string_view file_prefix = "file:";

// The rendered printers: the setting's prefix and what zorix-render makes.
struct RenderedPrinter {
    std::string_view prefix;
    RenderTarget target;
};
// No prefix here begins another, and none begins with "cups:": in "cups+pdf:q" the fifth character
// is '+', so the plain CUPS test does not take it.
constexpr RenderedPrinter rendered_printers[] = {
    {"pdf:", RenderTarget::Pdf},
    {"png:", RenderTarget::Png},
    {"cups+pdf:", RenderTarget::CupsPdf},
};

// A printer this build cannot drive: there is no such printer.
class UnavailablePrinterPort final : public PrinterPort {
  public:
    // The reason is kept in the condition, so each call can report it again.
    explicit UnavailablePrinterPort(std::string reason)
        : condition_{ErrorCode::DeviceUnavailable, std::move(reason)} {}
    std::optional<PrinterCondition> open() override { return condition_; }
    std::optional<PrinterCondition> write_byte(std::uint8_t) override { return condition_; }
    void close() override {}

  private:
    PrinterCondition condition_;
};

std::unique_ptr<PrinterPort> make_rendered_port(std::string_view setting,
                                                [[maybe_unused]] RenderTarget target,
                                                [[maybe_unused]] std::string rest) {
#ifndef ZORIX_HAVE_RENDER
    return std::make_unique<UnavailablePrinterPort>(
        "printer " + std::string(setting) + ": ZORIX was built without zorix-render (cairo)");
#else
    if (target != RenderTarget::CupsPdf)
        return std::make_unique<RenderPrinterPort>(std::string(setting), target, rest);
#ifdef ZORIX_HAVE_CUPS
    // ZORIX_STOCK has been checked at start-up.
    const char* stock = std::getenv("ZORIX_STOCK");
    // getenv gives null for an unset variable, which must not become a string; text that does not
    // parse falls back to a default Stock.
    return make_cups_pdf_printer_port(
        rest, paper::parse_stock(stock ? stock : "").value_or(paper::Stock{}));
#else
    return std::make_unique<UnavailablePrinterPort>("CUPS queue \"" + rest +
                                                    "\": ZORIX was built without CUPS");
#endif
#endif
}

} // namespace

std::unique_ptr<PrinterPort> make_printer_port(std::string_view setting) {
    if (setting.starts_with(cups_prefix)) {
#ifdef ZORIX_HAVE_CUPS
        return make_cups_printer_port(std::string(setting.substr(cups_prefix.size())));
#else
        return std::make_unique<UnavailablePrinterPort>(
            "CUPS queue \"" + std::string(setting.substr(cups_prefix.size())) +
            "\": ZORIX was built without CUPS");
#endif
    }
    if (setting.starts_with(file_prefix))
        return std::make_unique<FilePrinterPort>(std::string(setting.substr(file_prefix.size())));
    // For "png:out" the target is Png and the rest is "out".
    for (const RenderedPrinter& printer : rendered_printers)
        if (setting.starts_with(printer.prefix))
            return make_rendered_port(setting, printer.target,
                                      std::string(setting.substr(printer.prefix.size())));
    // A mistyped prefix also ends here: "pfd:out" is taken whole as a device path.
    if (setting.empty()) setting = default_printer_device;
    return std::make_unique<DevicePrinterPort>(std::string(setting));
}

} // namespace zorix
