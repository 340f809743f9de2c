// The form of the ZORIX_LPT1 setting, checked before anything else runs: which kind of
// printer it names, and the device, file or queue. Whether that printer is there is
// found only when the first byte is printed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorix {

enum class PrinterKind { Device, Cups, File, Pdf, Png, CupsPdf };

struct PrinterSetting {
    PrinterKind kind = PrinterKind::Device;
    std::string target; // the device or file path, or the queue's name
};

inline constexpr std::string_view default_printer_device = "/dev/lp0";

// The accepted forms, for messages.
inline constexpr std::string_view printer_setting_forms =
    "a device path such as /dev/lp0, cups:QUEUE, file:PATH, pdf:PATH, png:PATH or cups+pdf:QUEUE";

struct PrinterSettingCheck {
    std::optional<PrinterSetting> setting;
    std::string problem; // why the form is refused, when it is
};

// What to try when the device `path` is not there, to follow the reason: a PDF in its
// place, or for a path that looks like a file's name (.pdf, .png, .prn) the forms that
// print into files.
std::string_view missing_printer_hint(std::string_view path);

// The empty setting is the default device. A prefix is what stands before the first colon
// when it has only letters, digits and '+'; anything else is a device path.
PrinterSettingCheck check_printer_setting(std::string_view text);

} // namespace zorix
