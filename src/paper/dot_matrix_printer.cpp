#include "paper/dot_matrix_printer.h"

#include <algorithm>
#include <optional>

#include "printer/control_codes.h"

namespace zorix::paper {

namespace {

constexpr int tab_columns = 8;
// Two 10 cpi columns: room for the widest character, 10 cpi in double width.
constexpr int narrowest_line = 2 * cell_widths[0][0];
constexpr int longest_form_y = 22 * units_per_inch_y;
constexpr int eighth_inch_y = units_per_inch_y / 8;
constexpr int seven_pins_y = 7 * pin_spacing_y;
// ESC A takes at most 85/72 inch; ESC $ counts in 1/60 inch.
constexpr int widest_pin_spacing = 85;
constexpr int position_unit_x = units_per_inch_x / 60;
constexpr int bytes_per_user_character = 12; // an attribute byte and 11 dot columns
constexpr int most_form_lines = 127;
constexpr std::uint8_t no_break_space = 255; // the blank at the end of code page 437
constexpr int upper_controls_first = 128;
constexpr int upper_controls_end = 160;

// The on-off parameter of the mode commands: 0 and 1, or "0" and "1".
std::optional<bool> switch_value(std::uint8_t n) {
    if (n == 0 || n == '0') return false;
    if (n == 1 || n == '1') return true;
    return std::nullopt;
}

void switch_mode(bool& mode, std::uint8_t n) {
    if (const auto on = switch_value(n)) mode = *on;
}

// ESC ! n: the pitch and the modes at once, bit by bit.
void master_select(PrinterSettings& settings, std::uint8_t n) {
    settings.pitch = (n & 1) != 0 ? CharacterPitch::Elite12 : CharacterPitch::Pica10;
    settings.condensed = (n & 4) != 0;
    settings.bold = (n & 8) != 0;
    settings.double_strike = (n & 16) != 0;
    settings.double_width = (n & 32) != 0;
    settings.one_line_double = false;
    settings.italic = (n & 64) != 0;
    settings.underline = (n & 128) != 0;
}

} // namespace

DotMatrixPrinter::DotMatrixPrinter(CharacterTable power_on_table)
    : pages_(1), power_on_{.italic_table = power_on_table == CharacterTable::Italic},
      settings_(power_on_) {}

void DotMatrixPrinter::print(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes)
        take(byte);
}

void DotMatrixPrinter::print(std::string_view bytes) {
    print(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void DotMatrixPrinter::take(std::uint8_t byte) {
    switch (reading_) {
    case Reading::Text:
        text_byte(byte);
        break;
    case Reading::Command:
        start_command(byte);
        break;
    case Reading::Parameters:
        take_parameter(byte);
        break;
    case Reading::Data:
        if (--remaining_ == 0) reading_ = Reading::Text;
        break;
    case Reading::List:
        if (byte == 0 || --remaining_ == 0) reading_ = Reading::Text;
        break;
    }
}

void DotMatrixPrinter::text_byte(std::uint8_t byte) {
    if (byte >= upper_controls_first && byte < upper_controls_end && settings_.italic_table &&
        !settings_.upper_controls_printable)
        byte -= upper_controls_first;
    if (deselected_) {
        if (byte == control::dc1) deselected_ = false;
        return;
    }
    if (byte < control::blank)
        control(byte);
    else
        print_character(byte);
}

void DotMatrixPrinter::control(std::uint8_t code) {
    switch (code) {
    case control::bs:
        if (x_ - character_width(settings_) >= settings_.left_margin)
            x_ -= character_width(settings_);
        break;
    case control::ht:
        tab();
        break;
    case control::lf:
        line_feed(settings_.line_spacing);
        break;
    case control::ff:
        form_feed();
        break;
    case control::cr:
        carriage_return();
        break;
    case control::so:
        settings_.one_line_double = true;
        break;
    case control::si:
        settings_.condensed = true;
        break;
    case control::dc2:
        settings_.condensed = false;
        break;
    case control::dc3:
        deselected_ = true;
        break;
    case control::dc4:
        settings_.one_line_double = false;
        break;
    case control::can:
        cancel_line_buffer();
        break;
    case control::esc:
        reading_ = Reading::Command;
        break;
    default: // the other control codes do nothing
        break;
    }
}

void DotMatrixPrinter::print_character(std::uint8_t byte) {
    std::uint8_t code = byte;
    bool italic = settings_.italic;
    if (settings_.italic_table && byte >= upper_controls_first) {
        italic = true;
        if (byte >= upper_controls_end) code = byte - upper_controls_first;
    }
    if (x_ + character_width(settings_) > settings_.right_margin) line_feed(settings_.line_spacing);
    const int width = character_width(settings_);
    const bool blank = code == control::blank || code == no_break_space;
    if (!blank || settings_.underline)
        page().characters.push_back({code, x_, y_, width, settings_.bold, settings_.double_strike,
                                     italic, settings_.underline});
    x_ += width;
}

void DotMatrixPrinter::start_command(std::uint8_t command) {
    command_ = command;
    parameter_count_ = 0;
    parameters_needed_ = escape_commands[command].parameters;
    if (parameters_needed_ > 0) {
        reading_ = Reading::Parameters;
        return;
    }
    reading_ = Reading::Text;
    run_command();
}

void DotMatrixPrinter::take_parameter(std::uint8_t byte) {
    parameters_[parameter_count_++] = byte;
    if (parameter_count_ < parameters_needed_) return;
    if (escape_commands[command_].tail == EscapeTail::FormLength && parameter_count_ == 1 &&
        byte == 0) {
        parameters_needed_ = 2; // ESC C 0 n: the length in inches follows
        return;
    }
    reading_ = Reading::Text;
    run_command();
}

void DotMatrixPrinter::run_command() {
    const std::uint8_t n = parameters_[0];
    switch (command_) {
    case control::so:
        settings_.one_line_double = true;
        break;
    case control::si:
        settings_.condensed = true;
        break;
    case '!':
        master_select(settings_, n);
        break;
    case '-':
        switch_mode(settings_.underline, n);
        break;
    case '0':
        settings_.line_spacing = eighth_inch_y;
        break;
    case '1':
        settings_.line_spacing = seven_pins_y;
        break;
    case '2':
        settings_.line_spacing = default_line_spacing_y;
        break;
    case '3':
        settings_.line_spacing = n;
        break;
    case 'A':
        if (n <= widest_pin_spacing) settings_.line_spacing = n * pin_spacing_y;
        break;
    case '4':
    case '5':
        settings_.italic = command_ == '4';
        break;
    case '6':
    case '7':
        settings_.upper_controls_printable = command_ == '6';
        break;
    case '@':
        reset();
        break;
    case 'C': {
        // n lines (1 to 127) of the line spacing, or 0 and the length in inches.
        const int length = n == 0                 ? parameters_[1] * units_per_inch_y
                           : n <= most_form_lines ? n * settings_.line_spacing
                                                  : 0;
        if (length > 0 && length <= longest_form_y) set_form_length(length);
        break;
    }
    case 'E':
    case 'F':
        settings_.bold = command_ == 'E';
        break;
    case 'G':
    case 'H':
        settings_.double_strike = command_ == 'G';
        break;
    case 'J':
        feed(n);
        break;
    case 'P':
        settings_.pitch = CharacterPitch::Pica10;
        break;
    case 'M':
        settings_.pitch = CharacterPitch::Elite12;
        break;
    case 'g':
        settings_.pitch = CharacterPitch::Micron15;
        break;
    case 'l':
        set_margins(n * column_width(settings_), settings_.right_margin);
        break;
    case 'Q':
        set_margins(settings_.left_margin, n * column_width(settings_));
        break;
    case 'W':
        if (const auto on = switch_value(n)) {
            settings_.double_width = *on;
            if (!*on) settings_.one_line_double = false;
        }
        break;
    case 't':
        if (const auto graphics = switch_value(n)) settings_.italic_table = !*graphics;
        break;
    case '$': {
        const int position = settings_.left_margin + (n + 256 * parameters_[1]) * position_unit_x;
        if (position < settings_.right_margin) x_ = position;
        break;
    }
    default: // ESC x and the rest: consumed, nothing to change
        break;
    }

    const EscapeCommand& command = escape_commands[command_];
    if (command.tail == EscapeTail::ListToNul) {
        reading_ = Reading::List;
        remaining_ = command.list_limit;
    } else if ((remaining_ = data_length()) > 0) {
        reading_ = Reading::Data;
    }
}

std::size_t DotMatrixPrinter::data_length() const {
    const auto word = [this](std::size_t low) {
        return parameters_[low] + std::size_t{256} * parameters_[low + 1];
    };
    switch (escape_commands[command_].tail) {
    case EscapeTail::ImageColumns:
        return word(0);
    case EscapeTail::ImageMode: {
        const bool twenty_four_pin = parameters_[0] >= 32 && parameters_[0] <= 40;
        return word(1) * (twenty_four_pin ? 3 : 1);
    }
    case EscapeTail::NinePinColumns:
        return word(1) * 2;
    case EscapeTail::UserCharacters:
        return parameters_[2] >= parameters_[1]
                   ? std::size_t{parameters_[2] - parameters_[1] + 1u} * bytes_per_user_character
                   : 0;
    case EscapeTail::CountedData:
        return word(1);
    default:
        return 0;
    }
}

void DotMatrixPrinter::set_margins(int left, int right) {
    if (right > line_length_x || right - left < narrowest_line) return;
    settings_.left_margin = left;
    settings_.right_margin = right;
    x_ = std::max(x_, left);
}

void DotMatrixPrinter::tab() {
    const int stop = tab_columns * character_width(settings_);
    const int next = settings_.left_margin + ((x_ - settings_.left_margin) / stop + 1) * stop;
    if (next < settings_.right_margin) x_ = next;
}

void DotMatrixPrinter::carriage_return() {
    settings_.one_line_double = false;
    x_ = settings_.left_margin;
    start_line_buffer();
}

void DotMatrixPrinter::line_feed(int distance) {
    carriage_return();
    feed(distance);
}

void DotMatrixPrinter::form_feed() {
    start_page();
    y_ = 0;
    line_first_ = 0;
    carriage_return();
}

void DotMatrixPrinter::feed(int distance) {
    if (distance > 0) {
        y_ += distance;
        while (y_ >= page().length) {
            y_ -= page().length;
            start_page();
        }
        line_first_ = page().characters.size();
    }
    start_line_buffer();
}

void DotMatrixPrinter::start_page() {
    // The pages of one run hold about as much as each other: room for as many as the last.
    Page next{page().length, {}};
    next.characters.reserve(page().characters.size());
    pages_.push_back(std::move(next));
}

void DotMatrixPrinter::set_form_length(int length) {
    if (y_ == 0) {
        page().length = length;
        return;
    }
    // The head's line becomes the top of a new page; the page above ends where it stands.
    Page next{length, {}};
    auto& above = page().characters;
    const auto line = above.begin() + static_cast<std::ptrdiff_t>(line_first_);
    next.characters.assign(line, above.end());
    for (PrintedCharacter& character : next.characters)
        character.y = 0;
    above.erase(line, above.end());
    page().length = y_;
    buffer_first_ -= line_first_;
    line_first_ = 0;
    y_ = 0;
    pages_.push_back(std::move(next));
}

void DotMatrixPrinter::reset() {
    settings_ = power_on_;
    x_ = settings_.left_margin;
    start_line_buffer();
    set_form_length(default_form_length_y);
}

void DotMatrixPrinter::start_line_buffer() {
    buffer_first_ = page().characters.size();
    buffer_x_ = x_;
}

void DotMatrixPrinter::cancel_line_buffer() {
    auto& characters = page().characters;
    characters.erase(characters.begin() + static_cast<std::ptrdiff_t>(buffer_first_),
                     characters.end());
    x_ = std::max(buffer_x_, settings_.left_margin);
}

} // namespace zorix::paper
