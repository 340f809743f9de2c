// Terminal input to PC keys: xterm, VT220, rxvt and Linux-console forms of the function,
// cursor and editing keys with modifiers, kitty's keyboard protocol and xterm's
// modifyOtherKeys, Alt+key, UTF-8 to code page 437. A terminal's reports and strings (OSC, DCS,
// APC, PM, SOS, mouse reports, paste brackets) are consumed and give no key.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace zorix {

// What decoding gives, appended in the order typed. The caller owns it and keeps it from read to
// read, so that once its vector has room for the keys of one read, decoding allocates nothing.
struct DecodedInput {
    std::vector<Key> keys;
    int beeps = 0; // typed characters that code page 437 lacks
};

// How long the terminal waits for the rest of a key without a byte: a lone ESC briefly, as it
// may be the Esc key; the rest of a sequence, string or UTF-8 character that has begun much
// longer, so that a slow link never splits a key.
inline constexpr std::chrono::milliseconds escape_wait{50};
inline constexpr std::chrono::milliseconds rest_wait{500};

// Pure: no system calls and no clock. The terminal calls timeout() when wait() passes
// without a byte.
class KeyDecoder {
  public:
    // Decodes the bytes read into `out`; a sequence split across reads is kept for the next
    // call.
    void feed(std::string_view bytes, DecodedInput& out);
    // How long to wait for the next byte before timeout(); nothing when nothing is held.
    // Inline, as the terminal asks before every wait and every look for a key.
    std::optional<std::chrono::milliseconds> wait() const {
        if (skipping_ == Skipping::None) {
            if (held_.empty()) return std::nullopt;
            if (held_.size() == 1 && held_[0] == '\x1b') return escape_wait; // a lone ESC
        }
        return rest_wait;
    }
    // Whether the decoder holds the start of a key (a lone ESC among them).
    bool incomplete() const { return wait().has_value(); }
    // The wait passed with no further byte: a lone ESC is Esc, a cut-off sequence or string
    // is dropped.
    void timeout(DecodedInput& out);

  private:
    enum class Skipping : std::uint8_t {
        None,
        Sequence, // an overlong sequence, dropped up to its final byte
        String,   // a terminal's string, dropped up to BEL or ST (ESC \)
    };

    // Each returns how many of `bytes` it used; the rest is the start of a key.
    std::size_t decode(std::string_view bytes, bool at_end, DecodedInput& out);
    std::size_t decode_one(std::string_view bytes, std::size_t at, bool at_end, DecodedInput& out);
    std::size_t decode_escape(std::string_view bytes, std::size_t at, bool at_end,
                              DecodedInput& out);

    std::string held_; // what a read cut off, kept for the next
    Skipping skipping_ = Skipping::None;
};

} // namespace zorix
