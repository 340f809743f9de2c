// Terminal input in arbitrary reads: the keys and the wait must not depend on where the reads
// were cut, every key must be one the keyboard can report, a timeout must leave nothing held,
// and a terminal's string gives no key whatever it holds.
//
// Input: byte 0 is the number of split descriptors (mod 16, plus 1), then the descriptors:
// bits 0-5 the length of a read (0 is an empty read), bit 6 a timeout after it. The
// descriptors repeat until the rest of the input, the terminal bytes, is used up.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "charset/cp437.h"
#include "support/utf8.h"
#include "terminal/key_decoder.h"

namespace {

using zorix::DecodedInput;
using zorix::Key;
using zorix::KeyDecoder;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "key_decoder invariant broken: %s\n", what);
    std::abort();
}

// The scan codes of the keys a terminal can send: the extended forms of the named keys, Alt
// with the main block's keys, Ctrl+@.
std::array<bool, 256> producible_scan_codes() {
    std::array<bool, 256> set{};
    for (const zorix::KeyForms& key : zorix::key_table)
        for (const Key form : {key.plain, key.shift, key.ctrl, key.alt})
            if (form.kind == Key::Kind::Extended) set[form.code] = true;
    for (int c = 0; c < 128; ++c)
        if (const auto alt = zorix::alt_key(static_cast<char>(c))) set[alt->code] = true;
    set[zorix::ctrl_at.code] = true;
    return set;
}
const auto scan_codes = producible_scan_codes();

struct Keys {
    std::vector<Key> keys;
    int beeps = 0;

    void add(const DecodedInput& input) {
        if (input.beeps < 0) fail("negative beep count");
        for (const Key& key : input.keys) {
            if (key.kind == Key::Kind::Extended && !scan_codes[key.code])
                fail("extended key with a scan code no key has");
            if (key.kind == Key::Kind::Break && key.code != 0) fail("Break with a code");
            if (key.kind != Key::Kind::Character && key.kind != Key::Kind::Extended &&
                key.kind != Key::Kind::Break)
                fail("key of no kind");
        }
        keys.insert(keys.end(), input.keys.begin(), input.keys.end());
        beeps += input.beeps;
    }
    bool operator==(const Keys&) const = default;
};

DecodedInput fed(KeyDecoder& decoder, std::string_view bytes) {
    DecodedInput got;
    decoder.feed(bytes, got);
    return got;
}

DecodedInput timed_out(KeyDecoder& decoder) {
    DecodedInput got;
    decoder.timeout(got);
    return got;
}

void expire(KeyDecoder& decoder, Keys& out) {
    out.add(timed_out(decoder));
    if (decoder.wait()) fail("timeout left a sequence held");
    const DecodedInput again = timed_out(decoder);
    if (!again.keys.empty() || again.beeps != 0) fail("a second timeout produced keys");
}

// The characters of `bytes` for the reference below; false when they are not valid UTF-8.
bool decode_utf8(std::string_view bytes, std::vector<char32_t>& out) {
    for (std::size_t i = 0; i < bytes.size();) {
        const char32_t c = zorix::testing::next_character(bytes, i);
        if (c == zorix::testing::invalid_character) return false;
        out.push_back(c);
    }
    return true;
}

// Text without escapes, NUL or C1 controls has only one meaning: each ASCII byte is that
// character (127 is Backspace, 8), each other character its code page 437 code or a beep.
void check_plain_text(std::string_view bytes, const Keys& decoded) {
    std::vector<char32_t> characters;
    if (!decode_utf8(bytes, characters)) return;
    Keys expected;
    for (char32_t c : characters) {
        if (c == 0 || c == 27 || (c >= 0x80 && c <= 0x9F)) return;
        if (c < 0x80) {
            expected.keys.push_back(Key::character(c == 127 ? 8 : static_cast<std::uint8_t>(c)));
        } else if (const auto code = zorix::cp437_code(c)) {
            expected.keys.push_back(Key::character(*code));
        } else {
            ++expected.beeps;
        }
    }
    if (!(expected == decoded)) fail("plain text decoded differently from its characters");
}

// Whatever a terminal's string holds, it gives no key: the bytes without BEL and ESC, as an
// OSC string, leave neither a key nor a beep nor anything held.
void check_string_gives_nothing(std::string_view bytes) {
    std::string string = "\x1b]";
    for (char c : bytes)
        if (c != '\x07' && c != '\x1b') string += c;
    string += '\x07';
    KeyDecoder decoder;
    const DecodedInput got = fed(decoder, string);
    if (!got.keys.empty() || got.beeps != 0) fail("a terminal string gave keys");
    if (decoder.incomplete()) fail("a whole terminal string left something held");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t descriptor_count = data[0] % 16 + 1;
    if (size < 1 + descriptor_count) return 0;
    const std::uint8_t* descriptors = data + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1 + descriptor_count),
                                 size - 1 - descriptor_count);

    // In the reads the descriptors give, noting where the timeouts fell.
    KeyDecoder split_decoder;
    Keys split;
    std::vector<bool> timeout_after(bytes.size() + 1, false);
    // Empty reads only among others, so that the bytes are used up.
    const bool only_empty = std::all_of(descriptors, descriptors + descriptor_count,
                                        [](auto d) { return (d & 0x3F) == 0; });
    std::size_t at = 0;
    for (std::size_t d = 0; at < bytes.size(); d = (d + 1) % descriptor_count) {
        const std::size_t wanted = only_empty ? 1 : descriptors[d] & 0x3F;
        const std::size_t length = std::min(wanted, bytes.size() - at);
        split.add(fed(split_decoder, bytes.substr(at, length)));
        at += length;
        if (descriptors[d] & 0x40) {
            expire(split_decoder, split);
            timeout_after[at] = true;
        }
    }
    const auto split_wait = split_decoder.wait();
    expire(split_decoder, split);

    // Byte by byte, with the timeouts at the same places.
    KeyDecoder single_decoder;
    Keys single;
    if (timeout_after[0]) expire(single_decoder, single);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        single.add(fed(single_decoder, bytes.substr(i, 1)));
        if (timeout_after[i + 1]) expire(single_decoder, single);
    }
    if (single_decoder.wait() != split_wait) fail("the wait depends on how the input was split");
    expire(single_decoder, single);
    if (!(split == single)) fail("keys depend on how the input was split");

    // All in one read.
    KeyDecoder whole_decoder;
    Keys whole;
    whole.add(fed(whole_decoder, bytes));
    expire(whole_decoder, whole);
    check_plain_text(bytes, whole);
    check_string_gives_nothing(bytes);
    return 0;
}
