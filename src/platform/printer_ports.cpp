#include "platform/printer_ports.h"

#include <string>

#include "platform/cups_printer_port.h"
#include "platform/device_printer_port.h"

namespace zorix {

namespace {

constexpr std::string_view cups_prefix = "cups:";

#ifndef ZORIX_HAVE_CUPS
// A CUPS queue named in a build without CUPS: there is no such printer.
class UnavailablePrinterPort final : public PrinterPort {
  public:
    explicit UnavailablePrinterPort(std::string_view queue)
        : condition_{ErrorCode::DeviceUnavailable,
                     "CUPS queue \"" + std::string(queue) + "\": ZORIX was built without CUPS"} {}
    std::optional<PrinterCondition> open() override { return condition_; }
    std::optional<PrinterCondition> write_byte(std::uint8_t) override { return condition_; }
    void close() override {}

  private:
    PrinterCondition condition_;
};
#endif

} // namespace

std::unique_ptr<PrinterPort> make_printer_port(std::string_view setting) {
    if (setting.starts_with(cups_prefix)) {
#ifdef ZORIX_HAVE_CUPS
        return make_cups_printer_port(std::string(setting.substr(cups_prefix.size())));
#else
        return std::make_unique<UnavailablePrinterPort>(setting.substr(cups_prefix.size()));
#endif
    }
    if (setting.empty()) setting = default_printer_device;
    return std::make_unique<DevicePrinterPort>(std::string(setting));
}

} // namespace zorix
