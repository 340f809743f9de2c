/*
 * Converts a line from UTF-8 to code page 437 one character at a time, stopping at the first that
 * cannot be taken. The text may then hold the part before it, so callers must look at the problem
 * first.
 */
#include "batch/label_line.h"

#include <cstdint>
#include <cstdio>

#include "charset/cp437.h"
#include "charset/utf8.h"
#include "console/line_editor.h"

namespace zorix {

namespace {

std::string hex(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

LabelLine label_line(std::string_view utf8) {
    LabelLine line;
    while (!utf8.empty()) {
        // The view holds the whole line, so a character cut off at its end is invalid rather than
        // waiting for more bytes.
        const Utf8Character decoded = read_utf8(utf8, 0, true);
        if (!decoded.character) {
            line.problem = "the byte " + hex("0x%02X", static_cast<std::uint8_t>(utf8[0])) +
                           " is not UTF-8 (save the file as UTF-8)";
            return line;
        }
        const char32_t character = *decoded.character;
        const std::string_view written = utf8.substr(0, decoded.used);
        utf8.remove_prefix(decoded.used);
        if (character == U'\t') {
            // The blanks depend on the column reached, counted in converted characters, not UTF-8
            // bytes.
            line.text += tab_blanks_at(line.text.size());
        } else if (character == U'\n' || character == U'\r') {
            line.problem = "a line break inside the field: a label line is one line";
            return line;
        } else if (character < U' ' || (character >= 0x7F && character < 0xA0)) {
            line.problem = "the control character " + hex("U+%04X", unsigned(character)) +
                           " cannot be printed on a label";
            return line;
        } else if (const auto code = cp437_code(character)) {
            line.text.push_back(static_cast<char>(*code));
        } else {
            line.problem = "\"" + std::string(written) + "\" has no code page 437 character";
            return line;
        }
    }
    // Checked only now, so that expanded tabs count in full.
    if (line.text.size() > max_entry_length)
        line.problem = std::to_string(line.text.size()) + " characters, more than the " +
                       std::to_string(max_entry_length) + " a line can hold";
    return line;
}

} // namespace zorix
