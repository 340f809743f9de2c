/*
 * Feeds scripted keys to the program and records the frames it shows. The script is a queue of
 * arrivals, each a queue of keys, and both ways of taking a key end in take_front. Only wait_key
 * opens the next arrival, so polling finds nothing until the program has blocked once.
 */
#include "support/scripted_terminal.h"

#include <csignal>

#include "console/program_end.h"

namespace zorix::testing {

ScriptedTerminal& ScriptedTerminal::type(std::string_view text) {
    arrivals_.emplace_back();
    return also(text);
}

ScriptedTerminal& ScriptedTerminal::press(Key key) {
    arrivals_.emplace_back();
    return also(key);
}

ScriptedTerminal& ScriptedTerminal::also(Key key) {
    if (arrivals_.empty()) arrivals_.emplace_back();
    arrivals_.back().push_back(key);
    return *this;
}

ScriptedTerminal& ScriptedTerminal::also(std::string_view text) {
    for (unsigned char c : text)
        also(Key::character(c));
    if (arrivals_.empty()) arrivals_.emplace_back();
    return *this;
}

void ScriptedTerminal::show(const Frame& frame) {
    if (keep_last_frame_only && !frames.empty())
        frames.back() = frame;
    else
        frames.push_back(frame);
}

bool ScriptedTerminal::key_waiting() {
    return current_open_ && !arrivals_.empty() && !arrivals_.front().empty();
}

std::optional<Key> ScriptedTerminal::take_key() {
    if (!key_waiting()) return std::nullopt;
    return take_front();
}

Key ScriptedTerminal::wait_key() {
    if (key_waiting()) return take_front();
    // The arrival in progress is used up: the next one comes.
    if (current_open_) {
        // An open arrival stays at the front until this pop, even with its keys gone, so the queue
        // cannot be empty here.
        arrivals_.pop_front();
        current_open_ = false;
    }
    // Typing empty text leaves an arrival without keys, and take_front needs one.
    while (!arrivals_.empty() && arrivals_.front().empty())
        arrivals_.pop_front();
    if (arrivals_.empty()) throw signal_end(SIGHUP);
    current_open_ = true;
    return take_front();
}

Key ScriptedTerminal::take_front() {
    const Key key = arrivals_.front().front();
    arrivals_.front().pop_front();
    // Before any frame is shown the index is 0, the same as for the first frame.
    if (!keep_last_frame_only) frame_at_key.push_back(frames.empty() ? 0 : frames.size() - 1);
    ++keys_taken;
    return key;
}

bool ScriptedTerminal::script_used_up() const {
    // Used-up arrivals remain queued until the next wait, so keys are checked, not the queue's
    // size.
    for (const auto& arrival : arrivals_)
        if (!arrival.empty()) return false;
    return true;
}

std::string row_text(const Frame& frame, int row, int first, int last) {
    std::string text;
    for (int column = first; column <= last; ++column)
        text.push_back(static_cast<char>(frame.at(row, column).glyph));
    return text;
}

} // namespace zorix::testing
