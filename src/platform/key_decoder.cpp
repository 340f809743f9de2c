#include "platform/key_decoder.h"

#include <array>
#include <optional>

#include "charset/cp437.h"

namespace zorix {

namespace {

constexpr char esc = 0x1B;

// The keys that terminals send as escape sequences, and the PC scan codes of each with
// Shift, Ctrl and Alt. Shift leaves the cursor and editing keys as they are, as on the PC.
enum class Named : std::uint8_t {
    Up,
    Down,
    Right,
    Left,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12
};

// In the order of Named.
struct PcCodes {
    std::uint8_t plain, shift, ctrl, alt;
};

constexpr std::array<PcCodes, 22> pc_codes = {{
    {72, 72, 141, 152},   // Up
    {80, 80, 145, 160},   // Down
    {77, 77, 116, 157},   // Right
    {75, 75, 115, 155},   // Left
    {71, 71, 119, 151},   // Home
    {79, 79, 117, 159},   // End
    {73, 73, 132, 153},   // PageUp
    {81, 81, 118, 161},   // PageDown
    {82, 82, 146, 162},   // Insert
    {83, 83, 147, 163},   // Delete
    {59, 84, 94, 104},    // F1
    {60, 85, 95, 105},    // F2
    {61, 86, 96, 106},    // F3
    {62, 87, 97, 107},    // F4
    {63, 88, 98, 108},    // F5
    {64, 89, 99, 109},    // F6
    {65, 90, 100, 110},   // F7
    {66, 91, 101, 111},   // F8
    {67, 92, 102, 112},   // F9
    {68, 93, 103, 113},   // F10
    {133, 135, 137, 139}, // F11
    {134, 136, 138, 140}, // F12
}};

struct Modifiers {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
};

// xterm's modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4 (higher bits, Meta and Super, are
// not PC keys and are ignored).
Modifiers modifiers_of(int parameter) {
    const int bits = parameter > 1 ? parameter - 1 : 0;
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

// As the PC keyboard does with several modifiers held: Alt wins over Ctrl, Ctrl over Shift.
Key pc_key(Named named, Modifiers held) {
    const PcCodes& codes = pc_codes[static_cast<std::size_t>(named)];
    return Key::extended(held.alt     ? codes.alt
                         : held.ctrl  ? codes.ctrl
                         : held.shift ? codes.shift
                                      : codes.plain);
}

// The VT220 keys ESC [ n ~ (with rxvt's and the Linux console's numbers), and those that
// stand for a shifted function key (F13-F20 are Shift+F3 to Shift+F10 there).
struct TildeKey {
    int number;
    Named named;
    bool shifted;
};

constexpr std::array<TildeKey, 28> tilde_keys = {{
    {1, Named::Home, false}, {2, Named::Insert, false}, {3, Named::Delete, false},
    {4, Named::End, false},  {5, Named::PageUp, false}, {6, Named::PageDown, false},
    {7, Named::Home, false}, {8, Named::End, false},    {11, Named::F1, false},
    {12, Named::F2, false},  {13, Named::F3, false},    {14, Named::F4, false},
    {15, Named::F5, false},  {17, Named::F6, false},    {18, Named::F7, false},
    {19, Named::F8, false},  {20, Named::F9, false},    {21, Named::F10, false},
    {23, Named::F11, false}, {24, Named::F12, false},   {25, Named::F3, true},
    {26, Named::F4, true},   {28, Named::F5, true},     {29, Named::F6, true},
    {31, Named::F7, true},   {32, Named::F8, true},     {33, Named::F9, true},
    {34, Named::F10, true},
}};

// The key of a final letter in ESC [ ... or ESC O ...: cursor keys, Home, End and F1-F4.
std::optional<Named> letter_key(char final) {
    constexpr std::string_view finals = "ABCDHFPQRS";
    constexpr Named keys[] = {Named::Up,  Named::Down, Named::Right, Named::Left, Named::Home,
                              Named::End, Named::F1,   Named::F2,    Named::F3,   Named::F4};
    const auto at = finals.find(final);
    if (at == std::string_view::npos) return std::nullopt;
    return keys[at];
}

// Alt with a letter, a digit, - or =: the PC scan code of that key.
std::optional<Key> alt_key(char typed) {
    static constexpr std::string_view letter_rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr int row_codes[] = {16, 30, 44};
    const char lower = typed >= 'A' && typed <= 'Z' ? static_cast<char>(typed - 'A' + 'a') : typed;
    for (int row = 0; row < 3; ++row) {
        const auto at = letter_rows[row].find(lower);
        if (at != std::string_view::npos) return Key::extended(row_codes[row] + at);
    }
    if (typed >= '1' && typed <= '9') return Key::extended(120 + typed - '1');
    if (typed == '0') return Key::extended(129);
    if (typed == '-') return Key::extended(130);
    if (typed == '=') return Key::extended(131);
    return std::nullopt;
}

constexpr int kitty_pause = 57362;
constexpr std::size_t longest_sequence = 32;

// The numeric parameters of a sequence; nothing when it holds anything but digits, ';'
// and ':' (private markers, intermediates: not a key).
std::optional<std::vector<int>> parameters_of(std::string_view text) {
    std::vector<int> fields{0};
    bool in_sub_field = false; // kitty's ':' alternatives; only the first value counts
    for (char c : text) {
        if (c == ';') {
            fields.push_back(0);
            in_sub_field = false;
        } else if (c == ':') {
            in_sub_field = true;
        } else if (c >= '0' && c <= '9') {
            if (in_sub_field) continue;
            int& field = fields.back();
            if (field > 99999) return std::nullopt;
            field = field * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    return fields;
}

// The key of a whole sequence: `introducer` '[' or 'O', its parameter text and final byte.
std::optional<Key> sequence_key(char introducer, std::string_view text, char final,
                                bool alt_prefix) {
    const auto fields = parameters_of(text);
    if (!fields) return std::nullopt;
    const int first = (*fields)[0];
    const bool has_second = fields->size() >= 2;
    Modifiers held;
    if (has_second) {
        held = modifiers_of((*fields)[1]);
    } else if (introducer == 'O') {
        held = modifiers_of(first); // ESC O 5 A, as some terminals send it
    }
    held.alt = held.alt || alt_prefix;

    if (const auto named = letter_key(final)) return pc_key(*named, held);
    if (final >= 'a' && final <= 'd') { // rxvt: ESC [ a Shift+Up, ESC O a Ctrl+Up
        constexpr Named arrows[] = {Named::Up, Named::Down, Named::Right, Named::Left};
        (introducer == 'O' ? held.ctrl : held.shift) = true;
        return pc_key(arrows[final - 'a'], held);
    }
    if (introducer == 'O') { // the keypad in application mode
        constexpr std::string_view keypad = "*+,-./0123456789";
        if (final == 'M') return Key::character(13);
        if (final == 'X') return Key::character('=');
        if (final >= 'j' && final <= 'y') return Key::character(keypad[final - 'j']);
        return std::nullopt;
    }
    switch (final) {
    case 'Z':
        return Key::extended(scan::shift_tab);
    case 'u':
        return first == kitty_pause ? std::optional<Key>(Key::ctrl_break()) : std::nullopt;
    case '~':
    case '^': // rxvt: Ctrl
    case '$': // rxvt: Shift
    case '@': // rxvt: Ctrl+Shift
        for (const TildeKey& key : tilde_keys) {
            if (key.number != first || fields->size() > 2) continue;
            held.shift = held.shift || key.shifted || final == '$' || final == '@';
            held.ctrl = held.ctrl || final == '^' || final == '@';
            return pc_key(key.named, held);
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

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

struct Scan {
    enum class Status { Complete, Incomplete, Broken, TooLong } status;
    std::size_t end = 0; // one past the final byte, or the byte that broke the sequence
    std::optional<Key> key;
};

// Reads the sequence whose introducer ('[' or 'O') stands at `at`.
Scan scan_sequence(std::string_view bytes, std::size_t at, bool alt_prefix) {
    const char introducer = bytes[at];
    std::size_t pos = at + 1;
    if (introducer == '[' && pos < bytes.size() && bytes[pos] == '[') {
        // Linux console: ESC [ [ A to ESC [ [ E are F1-F5.
        if (++pos == bytes.size()) return {Scan::Status::Incomplete, 0, std::nullopt};
        const char final = bytes[pos];
        if (!is_final(final)) return {Scan::Status::Broken, pos, std::nullopt};
        std::optional<Key> key;
        if (final >= 'A' && final <= 'E') {
            Modifiers held;
            held.alt = alt_prefix;
            key = pc_key(static_cast<Named>(static_cast<int>(Named::F1) + final - 'A'), held);
        }
        return {Scan::Status::Complete, pos + 1, key};
    }
    const std::size_t text_start = pos;
    while (pos < bytes.size() && (is_parameter(bytes[pos]) || is_intermediate(bytes[pos]))) {
        if (pos - at > longest_sequence) return {Scan::Status::TooLong, pos, std::nullopt};
        ++pos;
    }
    if (pos == bytes.size()) return {Scan::Status::Incomplete, 0, std::nullopt};
    const char final = bytes[pos];
    if (!is_final(final)) return {Scan::Status::Broken, pos, std::nullopt};
    const auto text = bytes.substr(text_start, pos - text_start);
    return {Scan::Status::Complete, pos + 1, sequence_key(introducer, text, final, alt_prefix)};
}

void add(DecodedInput& out, std::optional<Key> key) {
    if (key) out.keys.push_back(*key);
}

// The length of the UTF-8 character starting with `lead`, 0 for a byte that cannot start one,
// and the range its second byte must lie in (no overlong forms, surrogates or beyond U+10FFFF).
struct Utf8Lead {
    std::size_t length;
    unsigned char second_low, second_high;
};

Utf8Lead utf8_lead(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// Decodes the UTF-8 character at `at`: the bytes used, 0 when it is cut off by the end.
std::size_t decode_utf8(std::string_view bytes, std::size_t at, bool at_end, DecodedInput& out) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const Utf8Lead form = utf8_lead(lead);
    if (form.length == 0) return 1; // invalid: dropped
    char32_t character = lead & (0x7F >> form.length);
    for (std::size_t i = 1; i < form.length; ++i) {
        if (at + i == bytes.size()) return at_end ? i : 0;
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        const unsigned char low = i == 1 ? form.second_low : 0x80;
        const unsigned char high = i == 1 ? form.second_high : 0xBF;
        if (next < low || next > high) return i; // invalid: dropped up to the byte that broke it
        character = (character << 6) | (next & 0x3F);
    }
    if (const auto code = cp437_code(character)) {
        out.keys.push_back(Key::character(*code));
    } else {
        ++out.beeps;
    }
    return form.length;
}

} // namespace

DecodedInput KeyDecoder::feed(std::string_view bytes) {
    held_.append(bytes);
    return decode(false);
}

DecodedInput KeyDecoder::timeout() {
    discarding_ = false;
    return decode(true);
}

DecodedInput KeyDecoder::decode(bool at_end) {
    DecodedInput out;
    std::size_t at = 0;
    while (at < held_.size()) {
        const std::size_t used = decode_one(at, at_end, out);
        if (used == 0) break; // the start of a sequence: wait for more bytes
        at += used;
    }
    held_.erase(0, at);
    return out;
}

std::size_t KeyDecoder::decode_one(std::size_t at, bool at_end, DecodedInput& out) {
    const char byte = held_[at];
    if (discarding_) {
        if (is_parameter(byte) || is_intermediate(byte)) return 1;
        discarding_ = false;
        if (is_final(byte)) return 1;
    }
    const auto code = static_cast<unsigned char>(byte);
    if (byte == esc) return decode_escape(at, at_end, out);
    if (code >= 0x80) return decode_utf8(held_, at, at_end, out);
    if (code == 0) {
        out.keys.push_back(Key::extended(3)); // Ctrl+@, as the PC reports it
    } else if (code == 127) {
        out.keys.push_back(Key::character(8)); // Backspace
    } else {
        out.keys.push_back(Key::character(code));
    }
    return 1;
}

std::size_t KeyDecoder::decode_escape(std::size_t at, bool at_end, DecodedInput& out) {
    const std::string_view bytes = held_;
    const Key escape_key = Key::character(27);
    if (at + 1 == bytes.size()) {
        if (!at_end) return 0;
        out.keys.push_back(escape_key);
        return 1;
    }
    const char next = bytes[at + 1];
    if (next == '[' || next == 'O') {
        const Scan scan = scan_sequence(bytes, at + 1, false);
        switch (scan.status) {
        case Scan::Status::Complete:
            add(out, scan.key);
            return scan.end - at;
        case Scan::Status::Broken:
            if (next == 'O' && scan.end == at + 2) { // ESC O then no sequence: Alt+O
                add(out, alt_key('O'));
                return 2;
            }
            return scan.end - at;
        case Scan::Status::TooLong:
            discarding_ = true;
            return scan.end - at;
        case Scan::Status::Incomplete:
            if (!at_end) return 0;
            if (next == 'O' && at + 2 == bytes.size()) add(out, alt_key('O'));
            return bytes.size() - at; // a cut-off sequence is dropped
        }
    }
    if (next == esc && at + 2 < bytes.size() && (bytes[at + 2] == '[' || bytes[at + 2] == 'O')) {
        // ESC before a whole sequence: that key with Alt.
        const Scan scan = scan_sequence(bytes, at + 2, true);
        if (scan.status == Scan::Status::Complete) {
            add(out, scan.key);
            return scan.end - at;
        }
        if (scan.status == Scan::Status::Incomplete && !at_end) return 0;
    } else if (next == esc && at + 2 == bytes.size() && !at_end) {
        return 0;
    }
    if (next >= 0x20 && next <= 0x7E) {
        add(out, alt_key(next));
        return 2;
    }
    // ESC before a control character or a non-ASCII one: the Esc key, then that key.
    out.keys.push_back(escape_key);
    return 1;
}

} // namespace zorix
