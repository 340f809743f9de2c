#include "terminal/key_decoder.h"

#include <array>

#include "charset/cp437.h"
#include "charset/utf8.h"

namespace zorix {

namespace {

using namespace std::string_view_literals;

constexpr char esc = 0x1B;
constexpr char bel = 0x07;
constexpr char del = 0x7F;

struct Modifiers {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
};

// xterm's modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4 (higher bits, Meta, Super and
// kitty's lock keys, are not PC keys and are ignored).
Modifiers modifiers_of(int parameter) {
    const int bits = parameter > 1 ? parameter - 1 : 0;
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

// As the PC keyboard does with several modifiers held: Alt wins over Ctrl, Ctrl over Shift.
Key pc_key(KeyName name, Modifiers held) {
    const KeyForms& key = forms(name);
    return held.alt ? key.alt : held.ctrl ? key.ctrl : held.shift ? key.shift : key.plain;
}

// The VT220 keys ESC [ n ~ (with rxvt's and the Linux console's numbers), and those that
// stand for a shifted function key (F13-F20 are Shift+F3 to Shift+F10 there).
struct TildeKey {
    int number;
    KeyName name;
    bool shifted;
};

constexpr std::array<TildeKey, 28> tilde_keys = {{
    {1, KeyName::Home, false}, {2, KeyName::Ins, false},  {3, KeyName::Del, false},
    {4, KeyName::End, false},  {5, KeyName::PgUp, false}, {6, KeyName::PgDn, false},
    {7, KeyName::Home, false}, {8, KeyName::End, false},  {11, KeyName::F1, false},
    {12, KeyName::F2, false},  {13, KeyName::F3, false},  {14, KeyName::F4, false},
    {15, KeyName::F5, false},  {17, KeyName::F6, false},  {18, KeyName::F7, false},
    {19, KeyName::F8, false},  {20, KeyName::F9, false},  {21, KeyName::F10, false},
    {23, KeyName::F11, false}, {24, KeyName::F12, false}, {25, KeyName::F3, true},
    {26, KeyName::F4, true},   {28, KeyName::F5, true},   {29, KeyName::F6, true},
    {31, KeyName::F7, true},   {32, KeyName::F8, true},   {33, KeyName::F9, true},
    {34, KeyName::F10, true},
}};

// The key of a final letter in ESC [ ... or ESC O ...: cursor keys, Home, End and F1-F4.
std::optional<KeyName> letter_key(char final) {
    constexpr std::string_view finals = "ABCDHFPQRS";
    constexpr KeyName keys[] = {KeyName::Up,   KeyName::Down, KeyName::Right, KeyName::Left,
                                KeyName::Home, KeyName::End,  KeyName::F1,    KeyName::F2,
                                KeyName::F3,   KeyName::F4};
    const auto at = finals.find(final);
    if (at == std::string_view::npos) return std::nullopt;
    return keys[at];
}

void add(DecodedInput& out, std::optional<Key> key) {
    if (key) out.keys.push_back(*key);
}

// A typed character: its code page 437 code, or a beep when code page 437 has none.
void add_character(char32_t character, DecodedInput& out) {
    if (const auto code = cp437_code(character)) {
        out.keys.push_back(Key::character(*code));
    } else {
        ++out.beeps;
    }
}

bool is_unicode_scalar(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// ESC before a control character: Alt with that key, where the PC has a code for it. Alt
// with Ctrl and a letter has none.
std::optional<Key> alt_control_key(char control) {
    const Key typed = Key::character(static_cast<std::uint8_t>(control == del ? '\b' : control));
    for (const KeyName name : {KeyName::Tab, KeyName::Enter, KeyName::Backspace, KeyName::Esc})
        if (forms(name).plain == typed) return forms(name).alt;
    return std::nullopt;
}

// What Ctrl makes of an ASCII key, as terminals map it: letters and @ [ \ ] ^ _ their control
// characters, and the digits and punctuation of the VT220's table; other keys stay as they are.
char ctrl_form(char key) {
    constexpr std::string_view keys = " 2345678/?~";
    constexpr std::string_view controls = "\0\0\x1b\x1c\x1d\x1e\x1f\x7f\x1f\x7f\x1e"sv;
    if ((key >= '@' && key <= '_') || (key >= 'a' && key <= 'z')) return key & 0x1F;
    const auto at = keys.find(key);
    return at == std::string_view::npos ? key : controls[at];
}

// A key of kitty's protocol or of modifyOtherKeys, given as its character: what the classic
// form of that key decodes to, the bytes a terminal sends for it without those protocols (ESC
// first for Alt, then Ctrl's control character or Shift's character; CSI Z for Shift+Tab).
void add_classic_key(char32_t code, char32_t shifted, Modifiers held, DecodedInput& out) {
    char32_t typed = code;
    if (held.ctrl && code < 0x80) {
        typed = static_cast<unsigned char>(ctrl_form(static_cast<char>(code)));
    } else if (held.shift) {
        typed = shifted != 0 ? shifted : code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
    }
    if (!is_unicode_scalar(typed)) return;
    if (typed >= 0x80) {
        if (!held.alt) add_character(typed, out); // with Alt, a key the PC has no code for
        return;
    }
    std::string form = held.alt ? "\x1b" : "";
    form += code == '\t' && held.shift ? "\x1b[Z" : std::string(1, static_cast<char>(typed));
    KeyDecoder classic;
    classic.feed(form, out);
    classic.timeout(out);
}

// One numeric parameter, with the first of kitty's ':' sub-fields: the shifted key after a
// key's code, the event type after the modifiers.
struct Parameter {
    int value = 0;
    int sub = 0;
};

// The numeric parameters of a sequence: how many there are, and the first three (no key has
// more). Nothing when it holds anything but digits, ';' and ':' (private markers,
// intermediates: not a key).
struct Parameters {
    std::size_t count = 1;
    std::array<Parameter, 3> first{};
};

std::optional<Parameters> parameters_of(std::string_view text) {
    Parameters parameters;
    Parameter beyond; // a parameter past the first three, read only to check its digits
    Parameter* field = &parameters.first[0];
    std::size_t sub_field = 0; // 0 the value itself; past 1, alternatives that do not matter
    for (char c : text) {
        if (c == ';') {
            const std::size_t index = parameters.count++;
            field = index < parameters.first.size() ? &parameters.first[index] : &beyond;
            *field = {};
            sub_field = 0;
        } else if (c == ':') {
            ++sub_field;
        } else if (c >= '0' && c <= '9') {
            if (sub_field > 1) continue;
            int& number = sub_field == 0 ? field->value : field->sub;
            if (number > 9'999'999) return std::nullopt;
            number = number * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    return parameters;
}

constexpr int kitty_release = 3; // the event type of a key let go
constexpr int kitty_pause = 57362;
// kitty's keypad from KP_0 (57399): its characters, then its cursor and editing keys.
constexpr int kitty_keypad = 57399;
constexpr std::string_view keypad_characters = "0123456789./*-+\r=,";
constexpr KeyName keypad_keys[] = {KeyName::Left, KeyName::Right, KeyName::Up,   KeyName::Down,
                                   KeyName::PgUp, KeyName::PgDn,  KeyName::Home, KeyName::End,
                                   KeyName::Ins,  KeyName::Del};
// Unicode's private use area, where kitty numbers the keys that have no character.
constexpr int private_use_first = 0xE000;
constexpr int private_use_last = 0xF8FF;

// CSI code u: kitty's keys, also xterm's with formatOtherKeys.
void add_kitty_key(Parameter key, Modifiers held, DecodedInput& out) {
    const int keypad = key.value - kitty_keypad;
    const int keypad_key = keypad - int(keypad_characters.size());
    if (key.value == kitty_pause) {
        out.keys.push_back(Key::ctrl_break());
    } else if (keypad >= 0 && keypad < int(keypad_characters.size())) {
        add_classic_key(char32_t(keypad_characters[keypad]), 0, held, out);
    } else if (keypad_key >= 0 && keypad_key < int(std::size(keypad_keys))) {
        out.keys.push_back(pc_key(keypad_keys[keypad_key], held));
    } else if (key.value < private_use_first || key.value > private_use_last) {
        add_classic_key(char32_t(key.value), char32_t(key.sub), held, out);
    } // the protocol's other keys (lock keys, media keys, modifiers alone) are no PC keys
}

// xterm's modifyOtherKeys: CSI 27 ; modifiers ; code ~.
constexpr int modify_other_keys = 27;

// The keys of a whole sequence: `introducer` '[' or 'O', its parameter text and final byte.
void add_sequence_keys(char introducer, std::string_view text, char final, bool alt_prefix,
                       DecodedInput& out) {
    const auto parameters = parameters_of(text);
    if (!parameters) return;
    const std::size_t count = parameters->count;
    const Parameter first = parameters->first[0];
    Modifiers held;
    if (count >= 2) {
        if (parameters->first[1].sub == kitty_release) return;
        held = modifiers_of(parameters->first[1].value);
    } else if (introducer == 'O') {
        held = modifiers_of(first.value); // ESC O 5 A, as some terminals send it
    }
    held.alt = held.alt || alt_prefix;

    if (const auto name = letter_key(final)) return out.keys.push_back(pc_key(*name, held));
    if (final >= 'a' && final <= 'd') { // rxvt: ESC [ a Shift+Up, ESC O a Ctrl+Up
        constexpr KeyName arrows[] = {KeyName::Up, KeyName::Down, KeyName::Right, KeyName::Left};
        (introducer == 'O' ? held.ctrl : held.shift) = true;
        return out.keys.push_back(pc_key(arrows[final - 'a'], held));
    }
    if (introducer == 'O') { // the keypad in application mode
        constexpr std::string_view keypad = "*+,-./0123456789";
        if (final == 'M') out.keys.push_back(forms(KeyName::Enter).plain);
        if (final == 'X') out.keys.push_back(Key::character('='));
        if (final >= 'j' && final <= 'y') out.keys.push_back(Key::character(keypad[final - 'j']));
        return;
    }
    switch (final) {
    case 'Z':
        return out.keys.push_back(forms(KeyName::Tab).shift);
    case 'u':
        return add_kitty_key(first, held, out);
    case '~':
        if (first.value == modify_other_keys && count == 3)
            return add_classic_key(char32_t(parameters->first[2].value), 0, held, out);
        [[fallthrough]];
    case '^': // rxvt: Ctrl
    case '$': // rxvt: Shift
    case '@': // rxvt: Ctrl+Shift
        for (const TildeKey& key : tilde_keys) {
            if (key.number != first.value || count > 2) continue;
            held.shift = held.shift || key.shifted || final == '$' || final == '@';
            held.ctrl = held.ctrl || final == '^' || final == '@';
            return out.keys.push_back(pc_key(key.name, held));
        }
        return; // also the paste brackets 200~ and 201~: the pasted text comes as typed
    default:
        return; // mouse reports (SGR, urxvt), a terminal's answers
    }
}

constexpr std::size_t longest_sequence = 32;
constexpr std::size_t x10_report_bytes = 3; // button, column and row after CSI M

bool is_parameter(char c) {
    return c >= 0x30 && c <= 0x3F;
}
// '$' closes rxvt's shifted keys, so it is taken as a final byte, not an intermediate.
bool is_intermediate(char c) {
    return c >= 0x20 && c <= 0x2F && c != '$';
}
bool is_final(char c) {
    return (c >= 0x40 && c <= 0x7E) || c == '$';
}
// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM), ESC X (SOS): a string up to BEL or ST.
bool starts_string(char c) {
    return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X';
}

struct Scan {
    enum class Status { Complete, Incomplete, Broken, TooLong } status;
    std::size_t end = 0; // one past the sequence, or the byte that broke it
};

// Reads the sequence whose introducer ('[' or 'O') stands at `at`; a whole one adds its keys.
Scan scan_sequence(std::string_view bytes, std::size_t at, bool alt_prefix, DecodedInput& out) {
    const char introducer = bytes[at];
    std::size_t pos = at + 1;
    if (introducer == '[' && pos < bytes.size() && bytes[pos] == '[') {
        // Linux console: ESC [ [ A to ESC [ [ E are F1-F5.
        if (++pos == bytes.size()) return {Scan::Status::Incomplete};
        const char final = bytes[pos];
        if (!is_final(final)) return {Scan::Status::Broken, pos};
        if (final >= 'A' && final <= 'E') {
            Modifiers held;
            held.alt = alt_prefix;
            const auto f = static_cast<KeyName>(static_cast<int>(KeyName::F1) + final - 'A');
            out.keys.push_back(pc_key(f, held));
        }
        return {Scan::Status::Complete, pos + 1};
    }
    const std::size_t text_start = pos;
    while (pos < bytes.size() && (is_parameter(bytes[pos]) || is_intermediate(bytes[pos]))) {
        if (pos - at > longest_sequence) return {Scan::Status::TooLong, pos};
        ++pos;
    }
    if (pos == bytes.size()) return {Scan::Status::Incomplete};
    const char final = bytes[pos];
    if (!is_final(final)) return {Scan::Status::Broken, pos};
    const auto text = bytes.substr(text_start, pos - text_start);
    if (introducer == '[' && final == 'M' && text.empty()) { // an X10 mouse report
        if (bytes.size() - pos <= x10_report_bytes) return {Scan::Status::Incomplete};
        return {Scan::Status::Complete, pos + 1 + x10_report_bytes};
    }
    add_sequence_keys(introducer, text, final, alt_prefix, out);
    return {Scan::Status::Complete, pos + 1};
}

} // namespace

void KeyDecoder::feed(std::string_view bytes, DecodedInput& out) {
    if (held_.empty()) {
        // Nothing is held (a key is seldom cut by a read): the bytes are decoded where they
        // are, and only the start of a key at their end is kept.
        const std::size_t used = decode(bytes, false, out);
        if (used < bytes.size()) held_.assign(bytes.substr(used));
        return;
    }
    held_.append(bytes);
    held_.erase(0, decode(held_, false, out));
}

void KeyDecoder::timeout(DecodedInput& out) {
    held_.erase(0, decode(held_, true, out));
    skipping_ = Skipping::None;
}

std::size_t KeyDecoder::decode(std::string_view bytes, bool at_end, DecodedInput& out) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t used = decode_one(bytes, at, at_end, out);
        if (used == 0) break; // the start of a key: wait for more bytes
        at += used;
    }
    return at;
}

std::size_t KeyDecoder::decode_one(std::string_view bytes, std::size_t at, bool at_end,
                                   DecodedInput& out) {
    const char byte = bytes[at];
    switch (skipping_) {
    case Skipping::Sequence:
        if (is_parameter(byte) || is_intermediate(byte)) return 1;
        skipping_ = Skipping::None;
        if (is_final(byte)) return 1;
        break;
    case Skipping::String:
        if (byte != esc) {
            if (byte == bel) skipping_ = Skipping::None;
            return 1;
        }
        if (at + 1 == bytes.size()) return at_end ? 1 : 0; // perhaps the start of ST
        skipping_ = Skipping::None;
        if (bytes[at + 1] == '\\') return 2;
        break; // any other ESC ends the string and starts a key
    case Skipping::None:
        break;
    }
    const auto code = static_cast<unsigned char>(byte);
    if (byte == esc) return decode_escape(bytes, at, at_end, out);
    if (code >= 0x80) {
        // Bytes 0x80-0x9F never start a character, so 8-bit C1 controls are dropped like any
        // invalid byte.
        const Utf8Character character = read_utf8(bytes, at, at_end);
        if (character.character) add_character(*character.character, out);
        return character.used;
    }
    if (code == 0) {
        out.keys.push_back(ctrl_at);
    } else if (byte == del) {
        out.keys.push_back(forms(KeyName::Backspace).plain);
    } else {
        out.keys.push_back(Key::character(code));
    }
    return 1;
}

std::size_t KeyDecoder::decode_escape(std::string_view bytes, std::size_t at, bool at_end,
                                      DecodedInput& out) {
    const Key escape_key = forms(KeyName::Esc).plain;
    if (at + 1 == bytes.size()) {
        if (!at_end) return 0;
        out.keys.push_back(escape_key);
        return 1;
    }
    const char next = bytes[at + 1];
    if (next == '[' || next == 'O') {
        const Scan scan = scan_sequence(bytes, at + 1, false, out);
        switch (scan.status) {
        case Scan::Status::Complete:
            return scan.end - at;
        case Scan::Status::Broken:
            if (next == 'O' && scan.end == at + 2) { // ESC O then no sequence: Alt+O
                add(out, alt_key('O'));
                return 2;
            }
            return scan.end - at;
        case Scan::Status::TooLong:
            skipping_ = Skipping::Sequence;
            return scan.end - at;
        case Scan::Status::Incomplete:
            if (!at_end) return 0;
            if (next == 'O' && at + 2 == bytes.size()) add(out, alt_key('O'));
            return bytes.size() - at; // a cut-off sequence is dropped
        }
    }
    if (starts_string(next)) {
        // ESC P and ESC X with nothing after them are Alt+P and Alt+X.
        if ((next == 'P' || next == 'X') && at + 2 == bytes.size()) {
            if (!at_end) return 0;
            add(out, alt_key(next));
            return 2;
        }
        skipping_ = Skipping::String;
        return 2;
    }
    if (next == esc) {
        if (at + 2 == bytes.size() && !at_end) return 0;
        if (at + 2 < bytes.size() && (bytes[at + 2] == '[' || bytes[at + 2] == 'O')) {
            // ESC before a whole sequence: that key with Alt.
            const Scan scan = scan_sequence(bytes, at + 2, true, out);
            if (scan.status == Scan::Status::Complete) return scan.end - at;
            if (scan.status == Scan::Status::Incomplete && !at_end) return 0;
            out.keys.push_back(escape_key); // then the broken sequence on its own
            return 1;
        }
    }
    const auto code = static_cast<unsigned char>(next);
    if (code >= 0x20 && code < del) {
        add(out, alt_key(next));
        return 2;
    }
    if (code <= del) { // a control character, ESC among them: Alt with that key
        add(out, alt_control_key(next));
        return 2;
    }
    // ESC before a UTF-8 character: Alt with it, a key the PC has no code for.
    const Utf8Character character = read_utf8(bytes, at + 1, at_end);
    if (character.used == 0) return 0;
    if (character.character) return 1 + character.used;
    out.keys.push_back(escape_key); // invalid UTF-8: Esc, then those bytes are dropped
    return 1;
}

} // namespace zorix
