/*
 * Splits a printer setting into a kind and a target by its text alone, without looking whether the
 * device, file or queue exists. It also words the hint for a device path that is not there.
 */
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
// Prefixes are compared whole and in exact case, so "cups+pdf" is never taken for "cups", and
// "PDF:x" is refused.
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

// The endings of the files that users of the file printers name, each of four characters.
constexpr std::array<std::string_view, 3> file_endings{".pdf", ".png", ".prn"};

bool looks_like_a_file_name(std::string_view path) {
    // The minimum keeps the start from wrapping below zero for a path under four characters: "lp"
    // is compared as it is, "labels.PDF" as ".pdf".
    std::string ending(path.substr(path.size() - std::min<std::size_t>(path.size(), 4)));
    for (char& c : ending)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::find(file_endings.begin(), file_endings.end(), ending) != file_endings.end();
}

} // namespace

std::string_view missing_printer_hint(std::string_view path) {
    if (looks_like_a_file_name(path))
        return " (to print into a file, write ZORIX_LPT1=pdf:labels.pdf, png:... or file:...)";
    return " (no printer here? ZORIX_LPT1=pdf:labels.pdf draws the labels into a PDF)";
}

PrinterSettingCheck check_printer_setting(std::string_view text) {
    if (text.empty())
        return {PrinterSetting{PrinterKind::Device, std::string(default_printer_device)}, {}};
    const auto colon = text.find(':');
    const std::string_view prefix = text.substr(0, colon);
    // "/dev/a:b" stays a device path because its slashes cannot stand in a prefix, and so does a
    // text that starts with a colon.
    if (colon == std::string_view::npos || prefix.empty() ||
        !std::all_of(prefix.begin(), prefix.end(), is_prefix_character))
        return {PrinterSetting{PrinterKind::Device, std::string(text)}, {}};

    const auto form = std::find_if(forms.begin(), forms.end(), [&](const Form& candidate) {
        return candidate.prefix == prefix;
    });
    if (form == forms.end())
        return {std::nullopt, "unknown printer form \"" + std::string(prefix) + ":\""};
    // Only the first colon divides, so "file:a:b" has the target "a:b".
    const std::string_view target = text.substr(colon + 1);
    if (target.empty())
        return {std::nullopt,
                "no " + std::string(form->target) + " after \"" + std::string(prefix) + ":\""};
    return {PrinterSetting{form->kind, std::string(target)}, {}};
}

} // namespace zorix
