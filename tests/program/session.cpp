/*
 * Builds the key script arrival by arrival and finds the screen an arrival met, which can be asked
 * for once the program has run.
 */
#include "session.h"

namespace zorix::testing {

std::size_t Session::keys(const std::vector<Key>& keys) {
    // Maps an arrival to its first key: arrivals of 1, 3 and 1 keys start at keys 0, 1 and 4.
    first_key_.push_back(key_count_);
    key_count_ += keys.size();
    // `keys` must not be empty, as front() needs an element; the rest join the same arrival.
    run.terminal.press(keys.front());
    for (std::size_t k = 1; k < keys.size(); ++k)
        run.terminal.also(keys[k]);
    return first_key_.size() - 1;
}

std::size_t Session::enter(std::string_view text) {
    std::vector<Key> typed;
    for (unsigned char c : text)
        typed.push_back(Key::character(c));
    typed.push_back(key("Enter"));
    return keys(typed);
}

const Frame& Session::screen_at(std::size_t number) const {
    return run.terminal.frame_before_key(first_key_.at(number));
}

std::size_t Session::text_label_job(std::string_view menu_answer, std::string_view copies,
                                    const std::vector<std::string>& lines) {
    const std::size_t first = enter(menu_answer);
    enter(copies);
    for (const std::string& line : lines)
        enter(line);
    // Accepts the preview's default answer.
    enter("");
    enter("C");
    return first;
}

std::size_t Session::envelope_job(const std::vector<std::string>& entries,
                                  std::string_view menu_answer) {
    const std::size_t first = enter(menu_answer);
    for (const std::string& entry : entries)
        enter(entry);
    enter("");
    enter("C");
    return first;
}

} // namespace zorix::testing
