/*
 * Interprets a printer's byte stream and records the marks it leaves on pages. The state in
 * reading_ decides what a byte means: text is printed or obeyed as a control code, ESC leads
 * through start_command and take_parameter to run_command, and start_tail then opens any data that
 * follows the parameters. This state outlives a call of print, so a command may be split between
 * calls. Marks go to the current page at x_ and y_; line_first_ and buffer_first_ remember where
 * the current line and the cancellable part of it begin among them.
 */
#include "paper/dot_matrix_printer.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "paper/national_sets.h"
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
constexpr std::size_t bytes_per_user_character = 12; // an attribute byte and 11 dot columns
constexpr std::uint8_t descender_bit = 0x80;         // clear for a descender: pins 2-9
constexpr int first_user_code = 32;
constexpr int last_user_code = 127;
// The commands that print an image in the density ESC ? assigns them, in its order.
constexpr std::string_view assigned_image_commands = "KLYZ";
constexpr int most_form_lines = 127;
constexpr std::uint8_t no_break_space = 255; // the blank at the end of code page 437
// The range is half-open: 128 to 159 are control codes, 160 is the first code after them.
constexpr int upper_controls_first = 128;
constexpr int upper_controls_end = 160;

// The on-off parameter of the mode commands: 0 and 1, or "0" and "1".
std::optional<bool> switch_value(std::uint8_t n) {
    if (n == 0 || n == '0') return false;
    if (n == 1 || n == '1') return true;
    return std::nullopt;
}

// A parameter that switch_value does not know, such as 2, leaves the mode as it was.
void switch_mode(bool& mode, std::uint8_t n) {
    if (const auto on = switch_value(n)) mode = *on;
}

// ESC ! n: the pitch and the modes at once, bit by bit.
void master_select(PrinterSettings& settings, std::uint8_t n) {
    // Every setting here is written, so a clear bit turns its mode off and 15 cpi ends too. With n
    // = 33, that is 32 + 1, the result is 12 cpi in double width with the other modes off.
    settings.pitch = (n & 1) != 0 ? CharacterPitch::Elite12 : CharacterPitch::Pica10;
    settings.condensed = (n & 4) != 0;
    settings.bold = (n & 8) != 0;
    settings.double_strike = (n & 16) != 0;
    settings.double_width = (n & 32) != 0;
    // An earlier SO must not keep the text wide when bit 32 is clear.
    settings.one_line_double = false;
    settings.italic = (n & 64) != 0;
    settings.underline = (n & 128) != 0;
}

} // namespace

// There is a page from the start, so page() has one to return. settings_ copies power_on_, which
// therefore has to be declared before it in the class; power_on_ itself stays unchanged for ESC @.
DotMatrixPrinter::DotMatrixPrinter(CharacterTable power_on_table)
    : pages_(1), power_on_{.italic_table = power_on_table == CharacterTable::Italic},
      settings_(power_on_) {}

void DotMatrixPrinter::print(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes)
        take(byte);
}

void DotMatrixPrinter::print(std::string_view bytes) {
    // Read as unsigned bytes, so that codes from 128 up do not turn negative where char is signed.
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
        // remaining_ must be above 0 on entry, or the decrement would wrap around; skip sees to
        // that.
        if (--remaining_ == 0) reading_ = Reading::Text;
        break;
    case Reading::Image:
        image_byte(byte);
        break;
    case Reading::Definitions:
        definition_byte(byte);
        break;
    case Reading::List:
        // A NUL ends the list at once; without one the list ends after list_limit bytes.
        if (byte == 0 || --remaining_ == 0) reading_ = Reading::Text;
        break;
    }
}

void DotMatrixPrinter::text_byte(std::uint8_t byte) {
    // With the italic table 155 becomes 27 and starts a command like ESC. This comes before the
    // test below, so 145, which becomes DC1, can also select the printer again.
    if (byte >= upper_controls_first && byte < upper_controls_end && settings_.italic_table &&
        !settings_.upper_controls_printable)
        byte -= upper_controls_first;
    // A deselected printer drops ESC as well, so the bytes of a command sent meanwhile are looked
    // at singly as text, and one equal to DC1 ends the state.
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
        // The step back is one character at the present width, whatever was printed last, and is
        // left out when it would cross the left margin.
        if (x_ - character_width(settings_) >= settings_.left_margin)
            x_ -= character_width(settings_);
        break;
    case control::ht:
        tab();
        break;
    case control::lf:
        // Also returns the head to the left margin, through line_feed.
        line_feed(settings_.line_spacing);
        break;
    case control::ff:
        form_feed();
        break;
    case control::cr:
        carriage_return();
        break;
    case control::so:
        // Lasts until DC4, a carriage return or anything that includes one, such as a line feed or
        // an automatic wrap.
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
        // In the italic table 225 prints as 97, an italic "a". Codes 128 to 159 arrive here only
        // while ESC 6 makes them printable, and keep their code.
        if (byte >= upper_controls_end) code = byte - upper_controls_first;
    }
    if (x_ + character_width(settings_) > settings_.right_margin) line_feed(settings_.line_spacing);
    // Measured after the wrap, because line_feed ends one-line double width and the character may
    // now be narrower than the one that did not fit.
    const int width = character_width(settings_);
    const GlyphCode glyph =
        code <= last_user_code ? national_glyph(settings_.national_set, code) : GlyphCode{code};
    PrintedCharacter character{.code = glyph,
                               .x = x_,
                               .y = y_,
                               .pitch = width,
                               .bold = settings_.bold,
                               .double_strike = settings_.double_strike,
                               .italic = italic,
                               .underline = settings_.underline,
                               .double_height = settings_.double_height};
    // The test uses the byte as received: an italic-table code from 160 up never picks a user
    // character, although its reduced code would be in range.
    if (settings_.user_characters && byte <= last_user_code) print_user_character(byte, character);
    const bool blank = character.user_glyph == no_user_glyph &&
                       (character.code == control::blank || character.code == no_break_space);
    // A blank leaves no mark unless it is underlined, but the head moves on either way.
    if (!blank || settings_.underline) page().characters.push_back(character);
    x_ += width;
}

void DotMatrixPrinter::print_user_character(std::uint8_t byte, PrintedCharacter& character) {
    // text_byte sends codes below 32 to control and the caller stops at 127, so the index stays
    // within 0 to 95.
    const UserCharacter& user = user_set_[byte - first_user_code];
    switch (user.kind) {
    case UserCharacter::Kind::None:
        // A code without a definition prints as a blank of normal width.
        character.code = control::blank;
        break;
    case UserCharacter::Kind::Copied:
        character.code = user.copied;
        break;
    case UserCharacter::Kind::Defined:
        // Drawn from its dots exactly: the printer's italic is a font of its own.
        character.code = byte;
        character.italic = false;
        character.user_glyph = user_glyph_on_page(byte - first_user_code);
        break;
    }
}

int DotMatrixPrinter::user_glyph_on_page(int slot) {
    UserCharacter& user = user_set_[slot];
    // user.page holds the page count at the last lookup. While it matches, on_page is still valid;
    // a new page or a new definition, which sets it to 0, forces another search. Equal dot
    // patterns share one entry on a page.
    if (user.page != pages_.size()) {
        auto& glyphs = page().user_glyphs;
        auto found = std::find(glyphs.begin(), glyphs.end(), user.defined);
        if (found == glyphs.end()) found = glyphs.insert(glyphs.end(), user.defined);
        user.on_page = int(found - glyphs.begin());
        user.page = pages_.size();
    }
    return user.on_page;
}

void DotMatrixPrinter::start_command(std::uint8_t command) {
    command_ = command;
    parameter_count_ = 0;
    parameters_needed_ = escape_commands[command].parameters;
    if (parameters_needed_ > 0) {
        reading_ = Reading::Parameters;
        return;
    }
    // Set before the command runs, because start_tail may replace it with the state that reads the
    // tail. take_parameter keeps the same order.
    reading_ = Reading::Text;
    run_command();
}

void DotMatrixPrinter::take_parameter(std::uint8_t byte) {
    parameters_[parameter_count_++] = byte;
    if (parameter_count_ < parameters_needed_) return;
    // ESC C is first read with one parameter, and a 0 there asks for a second: ESC C 0 11 means 11
    // inches. Testing for the first parameter lets a second 0 end the command.
    if (escape_commands[command_].tail == EscapeTail::FormLength && parameter_count_ == 1 &&
        byte == 0) {
        parameters_needed_ = 2; // ESC C 0 n: the length in inches follows
        return;
    }
    reading_ = Reading::Text;
    run_command();
}

void DotMatrixPrinter::run_command() {
    // For a command without parameters this is not its own value, so its case must not use n.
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
    case 'w':
        switch_mode(settings_.double_height, n);
        break;
    case '%':
        switch_mode(settings_.user_characters, n);
        break;
    case ':':
        if (n == 0 && parameters_[2] == 0) copy_printer_characters();
        break;
    case 'R':
        // Other numbers are ignored, which keeps national_set a valid set number.
        if (n < national_set_count) settings_.national_set = n;
        break;
    case '?': {
        // The letter's place in "KLYZ" is its index in image_modes: ESC ? Y 5 sets entry 2 to mode
        // 5, so ESC Y then prints at 72 dots an inch.
        const std::size_t command = assigned_image_commands.find(char(n));
        if (command != std::string_view::npos && parameters_[1] < image_densities.size())
            settings_.image_modes[command] = parameters_[1];
        break;
    }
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
        // A spacing of 0 is accepted; a line feed then only returns the head, and the next line
        // prints over this one.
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
        // 0 stands for a refused length, as for n = 200 or ESC C 0 0. It must not reach a page:
        // the loop in feed would never end.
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
        // Unlike a line feed, this keeps the horizontal position and one-line double width.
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
        // The margin is stored as a distance, measured with the column width of this moment; a
        // later change of pitch does not move it.
        set_margins(n * column_width(settings_), settings_.right_margin);
        break;
    case 'Q':
        set_margins(settings_.left_margin, n * column_width(settings_));
        break;
    case 'W':
        if (const auto on = switch_value(n)) {
            settings_.double_width = *on;
            // Switching off ends an earlier SO too, or the rest of the line would stay wide.
            if (!*on) settings_.one_line_double = false;
        }
        break;
    case 't':
        // The parameter names the graphics table, hence the negation: 1 turns the italic table
        // off.
        if (const auto graphics = switch_value(n)) settings_.italic_table = !*graphics;
        break;
    case '$': {
        // Counted from the left margin, low byte first: 44 and 1 give 44 + 256 = 300 sixtieths, 5
        // inches. A position at or past the right margin is ignored.
        const int position = settings_.left_margin + (n + 256 * parameters_[1]) * position_unit_x;
        if (position < settings_.right_margin) x_ = position;
        break;
    }
    default: // ESC x and the rest: consumed, nothing to change
        break;
    }
    start_tail();
}

void DotMatrixPrinter::start_tail() {
    const auto word = [this](std::size_t low) {
        return parameters_[low] + std::size_t{256} * parameters_[low + 1];
    };
    const std::uint8_t mode = parameters_[0];
    const EscapeCommand& command = escape_commands[command_];
    switch (command.tail) {
    case EscapeTail::ListToNul:
        reading_ = Reading::List;
        remaining_ = command.list_limit;
        break;
    case EscapeTail::ImageColumns: {
        // In escape_commands only K, L, Y and Z may have this tail; for another letter find would
        // return npos, which is no valid index.
        const std::size_t assigned = assigned_image_commands.find(char(command_));
        start_image(image_densities[settings_.image_modes[assigned]], word(0), 1);
        break;
    }
    case EscapeTail::ImageMode:
        if (mode < image_densities.size()) {
            start_image(image_densities[mode], word(1), 1);
        } else {
            // The data of a mode that is not drawn must still be consumed, or it would print as
            // text. Mode 33 with 100 columns skips 300 bytes, mode 9 skips 100.
            const bool twenty_four_pin = mode >= 32 && mode <= 40;
            skip(word(1) * (twenty_four_pin ? 3 : 1));
        }
        break;
    case EscapeTail::NinePinColumns:
        if (mode < nine_pin_densities.size())
            start_image(nine_pin_densities[mode], word(1), 2);
        else
            skip(word(1) * 2);
        break;
    case EscapeTail::UserCharacters:
        start_definitions(parameters_[1], parameters_[2]);
        break;
    case EscapeTail::CountedData:
        skip(word(1));
        break;
    default:
        break;
    }
}

void DotMatrixPrinter::skip(std::size_t bytes) {
    // With no bytes to come the state stays at Text; otherwise the next text byte would be
    // swallowed.
    if ((remaining_ = bytes) > 0) reading_ = Reading::Data;
}

void DotMatrixPrinter::start_image(ImageDensity density, std::size_t columns,
                                   int bytes_per_column) {
    // An image of no columns has no data, and entering the state would make image_byte count down
    // from 0.
    if (columns == 0) return;
    // Assigning the whole structure also clears what the last image left in it, such as a
    // half-filled column.
    image_ = {.density = density, .bytes_per_column = bytes_per_column};
    remaining_ = columns;
    reading_ = Reading::Image;
}

void DotMatrixPrinter::image_byte(std::uint8_t byte) {
    image_.column[image_.column_bytes++] = byte;
    if (image_.column_bytes < image_.bytes_per_column) return;
    image_.column_bytes = 0;
    print_column(image_.bytes_per_column == 2 ? pins_of(image_.column[0], image_.column[1])
                                              : pins_of(image_.column[0]));
    // remaining_ counts columns here, not bytes, so it falls only once a column is complete.
    if (--remaining_ == 0) reading_ = Reading::Text;
}

void DotMatrixPrinter::print_column(PinColumn pins) {
    const int step = image_.density.step;
    // A column that does not fit is dropped without wrapping; image_byte still counts it, so the
    // rest of the data is consumed.
    if (x_ + step > settings_.right_margin) return;
    if (image_.density.no_adjacent_dots) pins &= PinColumn(~image_.last);
    // Stores the pins after the masking: a pin asked for in four columns running fires in the
    // first and third only.
    image_.last = pins;
    // An empty column leaves no mark but still moves the head.
    if (pins != 0) page().columns.push_back({x_, y_, step, pins});
    x_ += step;
}

void DotMatrixPrinter::start_definitions(int first, int last) {
    // A reversed range defines nothing, and the bytes after it are read as text.
    if (last < first) return;
    definition_ = {.code = first, .last = last};
    reading_ = Reading::Definitions;
}

void DotMatrixPrinter::definition_byte(std::uint8_t byte) {
    definition_.bytes[definition_.filled++] = byte;
    if (definition_.filled < bytes_per_user_character) return;
    definition_.filled = 0;
    // Codes outside 32 to 127 have no slot, but their 12 bytes are consumed all the same, so the
    // following characters stay in step.
    if (definition_.code >= first_user_code && definition_.code <= last_user_code) {
        UserCharacter& user = user_set_[definition_.code - first_user_code];
        user.kind = UserCharacter::Kind::Defined;
        user.defined.descender = (definition_.bytes[0] & descender_bit) == 0;
        std::copy(definition_.bytes.begin() + 1, definition_.bytes.end(),
                  user.defined.columns.begin());
        // Makes user_glyph_on_page look the new dots up, even on the page where the old ones were
        // used; characters already printed keep their entry.
        user.page = 0;
    }
    // Compared before the increment, so the last code is included: a range from 65 to 67 takes 36
    // bytes.
    if (definition_.code++ == definition_.last) reading_ = Reading::Text;
}

// Replaces the whole user set, definitions included, with the national set in force now; a later
// ESC R does not change the copies.
void DotMatrixPrinter::copy_printer_characters() {
    for (int code = first_user_code; code <= last_user_code; ++code) {
        UserCharacter& user = user_set_[code - first_user_code];
        user.kind = UserCharacter::Kind::Copied;
        user.copied = national_glyph(settings_.national_set, std::uint8_t(code));
    }
}

void DotMatrixPrinter::set_margins(int left, int right) {
    // Both margins are checked together and a refused pair changes neither. The minimum width
    // ensures that a character fits after a wrap.
    if (right > line_length_x || right - left < narrowest_line) return;
    settings_.left_margin = left;
    settings_.right_margin = right;
    // The head is only ever pushed right. If it is now past the right margin, the next character
    // wraps.
    x_ = std::max(x_, left);
}

void DotMatrixPrinter::tab() {
    const int stop = tab_columns * character_width(settings_);
    // Stops lie every 8 characters from the left margin at the present width, and a head already
    // on a stop goes to the next: from column 8 or 10 to 16. A stop at or past the right margin is
    // ignored.
    const int next = settings_.left_margin + ((x_ - settings_.left_margin) / stop + 1) * stop;
    if (next < settings_.right_margin) x_ = next;
}

void DotMatrixPrinter::carriage_return() {
    settings_.one_line_double = false;
    x_ = settings_.left_margin;
    // What was printed before the return is now out of reach of CAN.
    start_line_buffer();
}

void DotMatrixPrinter::line_feed(int distance) {
    carriage_return();
    feed(distance);
}

void DotMatrixPrinter::form_feed() {
    start_page();
    y_ = 0;
    line_first_ = {};
    // Comes last, because the buffer start it records must be counted on the new page.
    carriage_return();
}

void DotMatrixPrinter::feed(int distance) {
    if (distance > 0) {
        y_ += distance;
        // A feed can cross several pages: with length 300, y_ 250 and distance 400, 650 falls to
        // 350 and then 50, two pages on.
        while (y_ >= page().length) {
            y_ -= page().length;
            start_page();
        }
        // Left alone when the paper does not move, so lines printed over each other count as one
        // line for set_form_length.
        line_first_ = mark_counts();
    }
    start_line_buffer();
}

void DotMatrixPrinter::start_page() {
    // The pages of one run hold about as much as each other: room for as many as the last.
    Page next;
    // The user glyph list stays empty here; the grown page count makes user_glyph_on_page enter a
    // glyph again when it is next used.
    next.length = page().length;
    next.characters.reserve(page().characters.size());
    next.columns.reserve(page().columns.size());
    pages_.push_back(std::move(next));
}

void DotMatrixPrinter::set_form_length(int length) {
    // At the top of a page the length can change in place, with nothing to divide.
    if (y_ == 0) {
        page().length = length;
        return;
    }
    // The head's line becomes the top of a new page; the page above ends where it stands.
    Page next;
    next.length = length;
    // The moved characters refer to their glyphs by index, so the new page needs the same list in
    // the same order.
    next.user_glyphs = page().user_glyphs;
    const auto move_line = [](auto& above, std::size_t first, auto& below) {
        const auto line = above.begin() + static_cast<std::ptrdiff_t>(first);
        below.assign(line, above.end());
        for (auto& mark : below)
            mark.y = 0;
        above.erase(line, above.end());
    };
    move_line(page().characters, line_first_.characters, next.characters);
    move_line(page().columns, line_first_.columns, next.columns);
    page().length = y_;
    // Counts on the old page become counts on the new one: a line starting at mark 40 with its
    // buffer at 45 leaves 5. The buffer never starts before its line, so nothing wraps below 0.
    buffer_first_.characters -= line_first_.characters;
    buffer_first_.columns -= line_first_.columns;
    line_first_ = {};
    y_ = 0;
    pages_.push_back(std::move(next));
}

// Printed marks and the user character set survive. In the middle of a page set_form_length starts
// a new page, even if the length is the same as before.
void DotMatrixPrinter::reset() {
    settings_ = power_on_;
    x_ = settings_.left_margin;
    start_line_buffer();
    set_form_length(default_form_length_y);
}

void DotMatrixPrinter::start_line_buffer() {
    buffer_first_ = mark_counts();
    buffer_x_ = x_;
}

void DotMatrixPrinter::cancel_line_buffer() {
    // Erases to the end of the page's list, which is right because marks are only ever appended.
    // Settings changed since the buffer began stay changed.
    const auto erase_from = [](auto& marks, std::size_t first) {
        marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(first), marks.end());
    };
    erase_from(page().characters, buffer_first_.characters);
    erase_from(page().columns, buffer_first_.columns);
    // The left margin may have moved right since the buffer began, and the head must not end up
    // before it.
    x_ = std::max(buffer_x_, settings_.left_margin);
}

} // namespace zorix::paper
