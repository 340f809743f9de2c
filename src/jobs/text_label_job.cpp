#include "jobs/text_label_job.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/box_text.h"
#include "jobs/job_screens.h"
#include "printer/control_codes.h"

namespace zorix {

namespace {

using enum PrintEnding;
using namespace glyph;

// The fixed values of one mode.
struct LabelModeLayout {
    std::string_view header_title;
    int title_column;
    int max_chars;                  // the maximum line length the header announces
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

constexpr std::string_view blanks = "                                                ";
constexpr std::string_view standard_title = "S T A N D A R D    S I Z E    L E T T E R I N G";

// clang-format off
constexpr std::array<LabelModeLayout, 3> label_mode_layouts = {{
    {.header_title = standard_title, .title_column = 17, .max_chars = 48,
     .line_count = 8, .prompt_rows = {10, 11, 12, 13, 14, 15, 16, 17},
     .field_template = blanks.substr(0, 48),
     .frame_column = 19, .frame_width = 58, .text_column = 24, .preview_last_row = 24,
     .codes_before = "", .codes_after = ""},
    {.header_title = "D O U B L E - S I Z E      L E T T E R I N G", .title_column = 18,
     .max_chars = 24, .line_count = 4, .prompt_rows = {10, 12, 14, 16},
     .field_template = blanks.substr(0, 24),
     .frame_column = 45, .frame_width = 34, .text_column = 50, .preview_last_row = 25,
     .codes_before = control::double_width_on, .codes_after = control::double_width_off},
    {.header_title = standard_title, .title_column = 17, .max_chars = 48,
     .line_count = 8, .prompt_rows = {10, 11, 12, 13, 14, 15, 16, 17},
     .field_template = blanks.substr(0, 48),
     .frame_column = 6, .frame_width = 73, .text_column = 16, .preview_last_row = 24,
     .codes_before = control::condensed_on, .codes_after = control::condensed_off},
}};
// clang-format on

constexpr const LabelModeLayout& layout_of(LabelMode mode) {
    return label_mode_layouts[static_cast<std::size_t>(mode)];
}

// What one run of the job collects.
struct LabelJob {
    std::int16_t copies = 0;
    std::vector<std::string> lines; // line_count lines, line 1 first

    explicit LabelJob(LabelMode mode)
        : lines(static_cast<std::size_t>(layout_of(mode).line_count)) {}
};

// A picture row: the stock's edges around the label's row.
std::string stock_row(std::string_view label_row) {
    return "| * " + std::string(label_row) + " * |";
}

std::string frame_gap(const LabelModeLayout& layout) {
    return "| *" + std::string(static_cast<std::size_t>(layout.frame_width - 6), ' ') + "* |";
}
std::string frame_top(const LabelModeLayout& layout) {
    return stock_row(box_row(top_left, horizontal, layout.inner_width(), top_right));
}
std::string frame_side(const LabelModeLayout& layout) {
    return stock_row(box_row(vertical, ' ', layout.inner_width(), vertical));
}
std::string frame_bottom(const LabelModeLayout& layout) {
    return stock_row(box_row(bottom_left, horizontal, layout.inner_width(), bottom_right));
}

// The picture repeats, from row 1: a gap, a top, one side row per line, a bottom.
int place_in_picture(const LabelModeLayout& layout, int row) {
    return (row - 1) % (layout.line_count + 3);
}

// The line a side row carries (from 0), or -1 for a row without a line.
int line_of_row(const LabelModeLayout& layout, int row) {
    const int place = place_in_picture(layout, row);
    return place >= 2 && place < layout.line_count + 2 ? place - 2 : -1;
}

std::string picture_row(const LabelModeLayout& layout, int row) {
    const int place = place_in_picture(layout, row);
    if (place == 0) return frame_gap(layout);
    if (place == 1) return frame_top(layout);
    if (place == layout.line_count + 2) return frame_bottom(layout);
    return frame_side(layout);
}

std::string line_prompt(int line) {
    return "TEXT FOR LINE " + std::to_string(line) + ":";
}

// The picture of the labels on the stock, with the lines as entered.
void draw_label_preview(TextConsole& console, const LabelJob& job, const LabelModeLayout& layout) {
    // While the function-key line holds row 25 it is not open to the picture.
    const int last_row = std::min(layout.preview_last_row, console.key_line_shown() ? 24 : 25);
    console.clear_screen();
    console.set_colour(Colour::Black, Colour::BrightWhite);
    for (int row = 1; row <= last_row; ++row) {
        console.locate(row, layout.frame_column);
        console.print_text(picture_row(layout, row), StayOnLine);
    }
    for (int row = 1; row <= last_row; ++row) {
        const int line = line_of_row(layout, row);
        if (line < 0) continue;
        console.locate(row, layout.text_column);
        console.print_text(job.lines[line], StayOnLine);
    }
}

} // namespace

void run_text_label_job(TextConsole& console, PrinterChannel& printer, LabelMode mode) {
    const LabelModeLayout& layout = layout_of(mode);
    for (;;) {
        LabelJob job(mode);
        draw_job_header(console, layout.header_title, layout.title_column, layout.max_chars);
        job.copies = ask_copies(console);
        for (int i = 0; i < layout.line_count; ++i) {
            console.locate(layout.prompt_rows[i], 5);
            console.print_text(line_prompt(i + 1), NewLine);
        }
        for (int i = 0; i < layout.line_count; ++i)
            job.lines[i] = enter_field(console, layout.prompt_rows[i], 22, layout.field_template);
        draw_label_preview(console, job, layout);
        if (!confirm_preview(console, 10)) continue;
        console.set_colour(Colour::BrightWhite, Colour::Blue);
        console.clear_screen();
        wait_for_start(console);
        print_label_copies(printer, mode, job.copies, job.lines);
        return;
    }
}

int label_line_count(LabelMode mode) {
    return layout_of(mode).line_count;
}

int announced_line_length(LabelMode mode) {
    return layout_of(mode).max_chars;
}

void print_label_copies(PrinterChannel& printer, LabelMode mode, std::int16_t copies,
                        std::span<const std::string> lines) {
    const LabelModeLayout& layout = layout_of(mode);
    if (!layout.codes_before.empty()) printer.printer_line(layout.codes_before);
    // The copies are counted in single precision; every 16-bit count is exact in it.
    const float count = copies;
    for (float counter = 1; counter <= count; counter += 1) {
        for (const std::string& line : lines)
            printer.printer_line(line);
        printer.printer_line("");
        printer.printer_line("");
    }
    if (!layout.codes_after.empty()) printer.printer_line(layout.codes_after);
}

} // namespace zorix
