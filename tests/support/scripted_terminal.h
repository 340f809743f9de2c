// A terminal for tests: keys come from a script, frames and beeps are recorded.
//
// Keys are typed in arrivals: the keys of one arrival are all waiting together (as when
// typed fast or pasted); the next arrival comes only when the program blocks for a key.
// A wait with the script used up ends the program as a hangup would (129).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.h"

namespace zorix::testing {

class ScriptedTerminal final : public Terminal {
  public:
    // Adds an arrival: each byte of `text` as a character key.
    ScriptedTerminal& type(std::string_view text);
    // Adds an arrival of one key.
    ScriptedTerminal& press(Key key);
    // Adds keys to the last arrival (they are waiting together with it).
    ScriptedTerminal& also(Key key);
    ScriptedTerminal& also(std::string_view text);
    // `text` then Enter, as one arrival.
    ScriptedTerminal& enter(std::string_view text) { return type(text).also(Key::character(13)); }

    void show(const Frame& frame) override;
    std::optional<Key> take_key() override;
    Key wait_key() override;
    bool key_waiting() override;
    void beep() override { ++beeps; }
    void pause(std::chrono::milliseconds duration) override { pauses.push_back(duration); }

    // For long runs: keep only the last frame shown, and no frame_at_key entries.
    bool keep_last_frame_only = false;

    // What was recorded.
    std::vector<Frame> frames; // every frame shown, in order
    std::vector<std::size_t>
        frame_at_key; // for each key taken: index of the last frame shown before it
    int beeps = 0;
    std::vector<std::chrono::milliseconds> pauses;
    std::size_t keys_taken = 0;

    const Frame& last_frame() const { return frames.back(); }
    // The frame the terminal showed when key number `index` (from 0) was taken.
    const Frame& frame_before_key(std::size_t index) const {
        return frames.at(frame_at_key.at(index));
    }
    bool script_used_up() const;

  private:
    Key take_front();

    std::deque<std::deque<Key>> arrivals_;
    bool current_open_ = false; // the front arrival has come (its keys are waiting)
};

// The text of a row (glyph bytes) from column `first` to `last`, inclusive.
std::string row_text(const Frame& frame, int row, int first = 1, int last = 80);

} // namespace zorix::testing
