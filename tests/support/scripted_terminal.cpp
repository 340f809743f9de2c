#include "support/scripted_terminal.h"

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
    for (unsigned char c : text) also(Key::character(c));
    if (arrivals_.empty()) arrivals_.emplace_back();
    return *this;
}

void ScriptedTerminal::show(const Frame& frame) {
    if (keep_last_frame_only && !frames.empty())
        frames.back() = frame;
    else
        frames.push_back(frame);
}

std::optional<Key> ScriptedTerminal::read_key(bool wait) {
    while (current_open_ && !arrivals_.empty() && arrivals_.front().empty()) {
        arrivals_.pop_front();
        current_open_ = false;
    }
    if (!current_open_) {
        if (!wait) return std::nullopt;
        while (!arrivals_.empty() && arrivals_.front().empty()) arrivals_.pop_front();
        if (arrivals_.empty()) throw ProgramEnd{exit_status::signal_base + 1, {}};
        current_open_ = true;
    }
    const Key key = arrivals_.front().front();
    arrivals_.front().pop_front();
    if (!keep_last_frame_only) frame_at_key.push_back(frames.empty() ? 0 : frames.size() - 1);
    ++keys_taken;
    return key;
}

bool ScriptedTerminal::script_used_up() const {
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
