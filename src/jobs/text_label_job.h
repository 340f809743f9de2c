// Labels of free text in standard, double-size or compressed characters: one job
// driven by the mode's row of a fixed table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/text_console.h"
#include "printer/printer_channel.h"

namespace zorix {

enum class LabelMode { Standard, DoubleSize, Compressed };

// The fixed values of one mode.
struct LabelModeLayout {
    std::string_view header_title;
    int title_column;
    std::string_view max_chars_text;
    int line_count;                 // 8 or 4
    std::array<int, 8> prompt_rows; // the first line_count are used
    std::string_view field_template;
    int frame_column; // first column of every picture row
    int frame_width;  // length of every picture row
    int text_column;  // where the lines stand in the picture
    int preview_last_row;
    std::string_view codes_before; // empty: nothing is sent
    std::string_view codes_after;

    constexpr int inner_width() const { return frame_width - 10; }
};

namespace detail {
inline constexpr std::string_view blanks = "                                                ";
inline constexpr std::string_view standard_title =
    "S T A N D A R D    S I Z E    L E T T E R I N G";
} // namespace detail

// clang-format off
inline constexpr std::array<LabelModeLayout, 3> label_mode_layouts = {{
    {.header_title = detail::standard_title, .title_column = 17, .max_chars_text = "48",
     .line_count = 8, .prompt_rows = {10, 11, 12, 13, 14, 15, 16, 17},
     .field_template = detail::blanks.substr(0, 48),
     .frame_column = 19, .frame_width = 58, .text_column = 24, .preview_last_row = 24,
     .codes_before = "", .codes_after = ""},
    {.header_title = "D O U B L E - S I Z E      L E T T E R I N G", .title_column = 18,
     .max_chars_text = "24", .line_count = 4, .prompt_rows = {10, 12, 14, 16},
     .field_template = detail::blanks.substr(0, 24),
     .frame_column = 45, .frame_width = 34, .text_column = 50, .preview_last_row = 25,
     .codes_before = "\x1BW1", .codes_after = "\x1BW0"},
    {.header_title = detail::standard_title, .title_column = 17, .max_chars_text = "48",
     .line_count = 8, .prompt_rows = {10, 11, 12, 13, 14, 15, 16, 17},
     .field_template = detail::blanks.substr(0, 48),
     .frame_column = 6, .frame_width = 73, .text_column = 16, .preview_last_row = 24,
     .codes_before = "\x1B\x0F", .codes_after = "\x12"},
}};
// clang-format on

constexpr const LabelModeLayout& layout_of(LabelMode mode) {
    return label_mode_layouts[static_cast<std::size_t>(mode)];
}

// What one run of the job collects.
struct LabelJob {
    LabelMode mode;
    std::int16_t copies = 0;
    std::vector<std::string> lines; // line_count lines, line 1 first

    explicit LabelJob(LabelMode chosen)
        : mode(chosen), lines(static_cast<std::size_t>(layout_of(chosen).line_count)) {}
};

// Runs one whole job and returns once the labels have gone to the printer.
void run_text_label_job(TextConsole& console, PrinterChannel& printer, LabelMode mode);

// The picture of the labels on the stock, with the lines as entered.
void draw_label_preview(TextConsole& console, const LabelJob& job, const LabelModeLayout& layout);

// The print stream: the mode's codes, the lines and two empty lines per copy.
void print_label_copies(PrinterChannel& printer, const LabelJob& job,
                        const LabelModeLayout& layout);

} // namespace zorix
