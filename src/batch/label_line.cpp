#include "batch/label_line.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "charset/cp437.h"
#include "console/line_editor.h"

namespace zorix {

namespace {

// One character of UTF-8 from the start of `bytes`: its code point and length, or nothing
// for an invalid sequence (a stray continuation byte, a cut or overlong form, a surrogate,
// beyond U+10FFFF).
struct Decoded {
    char32_t character;
    std::size_t length;
};

std::optional<Decoded> decode_utf8(std::string_view bytes) {
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    if (lead < 0x80) return Decoded{lead, 1};
    std::size_t length = 0;
    char32_t character = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, character = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, character = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, character = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (bytes.size() < length) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<std::uint8_t>(bytes[k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        character = (character << 6) | (next & 0x3F);
    }
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (character < least || surrogate || character > 0x10FFFF) return std::nullopt;
    return Decoded{character, length};
}

std::string hex(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

LabelLine label_line(std::string_view utf8) {
    LabelLine line;
    while (!utf8.empty()) {
        const auto decoded = decode_utf8(utf8);
        if (!decoded) {
            line.problem = "the byte " + hex("0x%02X", static_cast<std::uint8_t>(utf8[0])) +
                           " is not UTF-8 (save the file as UTF-8)";
            return line;
        }
        const char32_t character = decoded->character;
        const std::string_view written = utf8.substr(0, decoded->length);
        utf8.remove_prefix(decoded->length);
        if (character == U'\t') {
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
    if (line.text.size() > max_entry_length)
        line.problem = std::to_string(line.text.size()) + " characters, more than the " +
                       std::to_string(max_entry_length) + " a line can hold";
    return line;
}

} // namespace zorix
