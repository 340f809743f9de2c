// The program's ends: the normal end, the fatal error report, the break, and the closing
// sequence the last two share. Their texts are written as plain text over the whole screen.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "console/program_end.h"
#include "console/text_console.h"
#include "version.h"

namespace zorix {

namespace {

constexpr std::string_view break_message = "*Break*";
constexpr std::string_view closing_prompt = "Hit any key to return to system";
constexpr auto closing_pause = std::chrono::milliseconds(500);

// A 16-bit FNV-1a hash of the file's base name, so the build folder does not matter.
std::uint16_t file_tag(std::string_view path) {
    if (const auto slash = path.find_last_of("/\\"); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : path)
        hash = (hash ^ c) * 16777619u;
    return static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFF));
}

// "XXXX:XXXX": the calling file and line, the same in every run of a build.
std::string address_of(const std::source_location& where) {
    char text[10];
    std::snprintf(text, sizeof text, "%04X:%04X", unsigned{file_tag(where.file_name())},
                  static_cast<unsigned>(where.line() & 0xFFFF));
    return text;
}

} // namespace

std::string fatal_error_line(ErrorCode code, std::source_location where) {
    std::string report(error_message(code));
    report.append(" in module ").append(module_name).append(" at address ");
    report.append(address_of(where));
    return report;
}

void TextConsole::end_program() {
    hide_key_line();
    cursor_shape_ = CursorShape::Hidden;
    show_screen();
    throw ProgramEnd{exit_status::normal, {}};
}

void TextConsole::report_fatal_error(ErrorCode code, std::source_location where) {
    std::string report = fatal_error_line(code, where);
    plain_new_line();
    plain_text(report);
    plain_new_line();
    closing_sequence(static_cast<int>(code), std::move(report));
}

void TextConsole::break_program() {
    discard_waiting_keys();
    plain_text(break_message);
    closing_sequence(exit_status::break_key, std::string(break_message));
}

void TextConsole::closing_sequence(int status, std::string message) {
    cursor_shape_ = CursorShape::Hidden;
    plain_new_line();
    plain_text(closing_prompt);
    show_screen();
    try {
        // Keys typed just before the failure must not answer the wait.
        terminal_.pause(closing_pause);
        discard_waiting_keys();
        terminal_.wait_key();
    } catch (ProgramEnd& ended) {
        // Ended from outside during the wait (a signal, a hangup): the report still
        // has to outlive the screen.
        if (ended.message.empty()) ended.message = std::move(message);
        throw;
    }
    plain_new_line();
    hide_key_line();
    show_screen();
    throw ProgramEnd{status, std::move(message)};
}

// Writes at the cursor, keeping the colours the cells have.
void TextConsole::plain_text(std::string_view text) {
    for (unsigned char c : text) {
        if (cursor_column_ > screen_columns) plain_new_line();
        screen_.at(cursor_row_, cursor_column_).glyph = c;
        ++cursor_column_;
    }
}

// A new line that scrolls all 25 rows at the bottom of the screen; the new bottom row
// takes the colour of the cell the cursor was on.
void TextConsole::plain_new_line() {
    const int column = cursor_column_;
    cursor_column_ = 1;
    if (cursor_row_ < screen_rows) {
        ++cursor_row_;
        return;
    }
    const std::uint8_t colour = cell(screen_rows, std::min(column, screen_columns)).attribute;
    screen_.scroll_up(1, screen_rows, ScreenCell{32, colour});
}

} // namespace zorix
