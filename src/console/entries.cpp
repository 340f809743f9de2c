// The entry operations: a whole line, one answer item, a count, and the retry after an
// entry that cannot be read.
#include "console/entry_parsing.h"
#include "console/text_console.h"

namespace zorix {

namespace {
constexpr std::string_view redo_message = "Redo from start";
} // namespace

// The text is returned unparsed, so an empty entry comes back as an empty string.
std::string TextConsole::read_line() {
    std::string text = edit_line();
    advance_line();
    return text;
}

// Asks again until parse_answer accepts the text; a refusal shows the redo line alone.
std::string TextConsole::read_answer() {
    for (;;) {
        const std::string text = edit_line();
        advance_line();
        if (auto answer = parse_answer(text)) return std::move(*answer);
        show_retry({});
    }
}

// Leaves the loop only with a value parse_count accepted; each other kind shows its message and
// starts a fresh entry.
std::int16_t TextConsole::read_count() {
    for (;;) {
        const std::string text = edit_line();
        advance_line();
        const CountResult count = parse_count(text);
        switch (count.kind) {
        case CountResult::Kind::Value:
            return count.value;
        case CountResult::Kind::Refused:
            show_retry({});
            break;
        case CountResult::Kind::Overflow:
            show_retry(error_message(ErrorCode::Overflow));
            break;
        case CountResult::Kind::TypeMismatch:
            show_retry(error_message(ErrorCode::TypeMismatch));
            break;
        }
    }
}

void TextConsole::show_retry(std::string_view message) {
    if (!message.empty()) {
        // The caller has already advanced past the entry, so this leaves an empty row above the
        // message.
        advance_line();
        // unsigned char keeps codes above 127 from turning negative on their way to put_glyph.
        for (unsigned char c : message)
            put_glyph(c);
    }
    advance_line();
    for (unsigned char c : redo_message)
        put_glyph(c);
    advance_line();
}

} // namespace zorix
