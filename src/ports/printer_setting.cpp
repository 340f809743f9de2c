#include "ports/printer_setting.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zorix {

namespace {

struct Form {
    std::string_view prefix;
    PrinterKind kind;
    std::string_view target; // what the text after the prefix names
};
constexpr std::array<Form, 5> forms{{
    {"cups", PrinterKind::Cups, "queue"},
    {"file", PrinterKind::File, "file"},
    {"pdf", PrinterKind::Pdf, "file"},
    {"png", PrinterKind::Png, "file"},
    {"cups+pdf", PrinterKind::CupsPdf, "queue"},
}};

bool is_prefix_character(unsigned char c) {
    return std::isalnum(c) || c == '+';
}

} // namespace

PrinterSettingCheck check_printer_setting(std::string_view text) {
    if (text.empty())
        return {PrinterSetting{PrinterKind::Device, std::string(default_printer_device)}, {}};
    const auto colon = text.find(':');
    const std::string_view prefix = text.substr(0, colon);
    if (colon == std::string_view::npos || prefix.empty() ||
        !std::all_of(prefix.begin(), prefix.end(), is_prefix_character))
        return {PrinterSetting{PrinterKind::Device, std::string(text)}, {}};

    const auto form = std::find_if(forms.begin(), forms.end(), [&](const Form& candidate) {
        return candidate.prefix == prefix;
    });
    if (form == forms.end())
        return {std::nullopt, "unknown printer form \"" + std::string(prefix) + ":\""};
    const std::string_view target = text.substr(colon + 1);
    if (target.empty())
        return {std::nullopt,
                "no " + std::string(form->target) + " after \"" + std::string(prefix) + ":\""};
    return {PrinterSetting{form->kind, std::string(target)}, {}};
}

} // namespace zorix
