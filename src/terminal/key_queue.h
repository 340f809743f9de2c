// The keys typed on the terminal, decoded and waiting for the console, with the start of a
// key whose rest is still awaited.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

#include "console/key.h"
#include "terminal/key_decoder.h"

namespace zorix {

class KeyQueue {
  public:
    // Decodes what a read brought.
    void feed(std::string_view bytes);
    // The start of a key held longer than the decoder waits for its rest (a lone ESC, a
    // sequence or a character cut by a read) is taken as it stands.
    void take_overdue();
    // How long a wait may block before take_overdue() has something to do: -1 without end.
    int wait_timeout_ms() const;

    bool has_key() const { return given_ < decoded_.keys.size(); }
    // The oldest key; has_key() must hold.
    Key take();
    void push(Key key) { decoded_.keys.push_back(key); }

    // Whether typed characters that code page 437 lacks came since the last call.
    bool take_beeps();

  private:
    using Clock = std::chrono::steady_clock;

    KeyDecoder decoder_;
    // The keys decoded, those before `given_` given to the console. Emptied once all are
    // given, the vector keeps its room, so that a key costs no allocation.
    DecodedInput decoded_;
    std::size_t given_ = 0;
    Clock::time_point last_byte_; // of the last read that left the start of a key held
};

} // namespace zorix
