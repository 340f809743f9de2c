// Terminal input to PC keys: xterm, VT220, rxvt and Linux-console forms of the function,
// cursor and editing keys with modifiers, Alt+key, UTF-8 to code page 437.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace zorix {

struct DecodedInput {
    std::vector<Key> keys;
    int beeps = 0; // typed characters that code page 437 lacks
};

// Pure: no system calls and no clock. The terminal calls timeout() when about 50 ms pass
// without a byte while incomplete() holds.
class KeyDecoder {
  public:
    // Decodes the bytes read; a sequence split across reads is kept for the next call.
    DecodedInput feed(std::string_view bytes);
    // Whether the decoder holds the start of a sequence (a lone ESC among them).
    bool incomplete() const { return !held_.empty() || discarding_; }
    // The short wait passed with no further byte: a lone ESC is Esc, a cut-off sequence is dropped.
    DecodedInput timeout();

  private:
    DecodedInput decode(bool at_end);
    std::size_t decode_one(std::size_t at, bool at_end, DecodedInput& out);
    std::size_t decode_escape(std::size_t at, bool at_end, DecodedInput& out);

    std::string held_;
    bool discarding_ = false; // inside an overlong sequence, dropped up to its final byte
};

} // namespace zorix
