/*
 * Pins down how one setting text becomes a printer kind and a target, and what the user reads when
 * that fails. check_printer_setting yields either a setting or a problem text, so the first two
 * tests split its inputs by outcome. missing_printer_hint is a separate step that takes a path and
 * picks one of two hints from the way the path ends.
 */
#include "ports/printer_setting.h"

#include <gtest/gtest.h>

namespace zorix {
namespace {

// The first colon separates form and target, so "file:a:b" names the file "a:b". With nothing
// before the colon, as in ":x", the text stays a device path.
TEST(PrinterSetting, FormsAndTheirTargets) {
    const struct {
        std::string_view text;
        PrinterKind kind;
        std::string_view target;
    } cases[] = {
        {"", PrinterKind::Device, "/dev/lp0"},
        {"/dev/usb/lp0", PrinterKind::Device, "/dev/usb/lp0"},
        {"lp0", PrinterKind::Device, "lp0"},
        {"./odd:name", PrinterKind::Device, "./odd:name"}, // a path, not a prefix
        {":x", PrinterKind::Device, ":x"},
        {"cups:labels", PrinterKind::Cups, "labels"},
        {"file:/tmp/capture.prn", PrinterKind::File, "/tmp/capture.prn"},
        {"file:a:b", PrinterKind::File, "a:b"},
        {"pdf:labels.pdf", PrinterKind::Pdf, "labels.pdf"},
        {"png:labels.png", PrinterKind::Png, "labels.png"},
        {"cups+pdf:office", PrinterKind::CupsPdf, "office"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const PrinterSettingCheck check = check_printer_setting(c.text);
        // ASSERT leaves the test when there is no setting, because the next two lines dereference
        // it.
        ASSERT_TRUE(check.setting) << check.problem;
        EXPECT_EQ(check.setting->kind, c.kind);
        EXPECT_EQ(check.setting->target, c.target);
    }
}

TEST(PrinterSetting, RefusedFormsSayWhy) {
    const struct {
        std::string_view text;
        std::string_view problem;
    } cases[] = {
        {"cusp:labels", "unknown printer form \"cusp:\""},
        {"CUPS:labels", "unknown printer form \"CUPS:\""},
        {"pdf+cups:x", "unknown printer form \"pdf+cups:\""},
        {"cups:", "no queue after \"cups:\""},
        {"cups+pdf:", "no queue after \"cups+pdf:\""},
        {"file:", "no file after \"file:\""},
        {"pdf:", "no file after \"pdf:\""},
        {"png:", "no file after \"png:\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const PrinterSettingCheck check = check_printer_setting(c.text);
        EXPECT_FALSE(check.setting);
        EXPECT_EQ(check.problem, c.problem);
    }
}

TEST(PrinterSetting, AMissingDeviceHintsAtTheFilePrinters) {
    constexpr std::string_view pdf_instead =
        " (no printer here? ZORIX_LPT1=pdf:labels.pdf draws the labels into a PDF)";
    constexpr std::string_view file_forms =
        " (to print into a file, write ZORIX_LPT1=pdf:labels.pdf, png:... or file:...)";
    // The last ending decides, whatever its case: "Labels.PNG" counts as a file, "labels.pdf.bak"
    // does not. The dot is needed too, so ".prn" counts and plain "pdf" does not.
    const struct {
        std::string_view path;
        std::string_view hint;
    } cases[] = {
        {"/dev/lp0", pdf_instead},       {"/dev/usb/lp0", pdf_instead}, {"labels.pdf", file_forms},
        {"/tmp/Labels.PNG", file_forms}, {"capture.prn", file_forms},   {"pdf", pdf_instead},
        {"labels.pdf.bak", pdf_instead}, {".prn", file_forms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(missing_printer_hint(c.path), c.hint);
    }
}

} // namespace
} // namespace zorix
