// A whole run of the program with its script, and the screens it waited on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/key_script.h"
#include "support/program_run.h"

namespace zorix::testing {

class Session {
  public:
    ProgramRun run;

    // Each adds one arrival of keys to the script and returns its number (from 0).
    std::size_t press(Key key) { return keys({key}); }
    std::size_t keys(const std::vector<Key>& keys);
    std::size_t enter(std::string_view text); // text, then Enter

    // The screen when the program waited for arrival `number`.
    const Frame& screen_at(std::size_t number) const;

    // Script pieces. Each returns the number of its first arrival.
    std::size_t title_key() { return press(key("Space")); }
    // A label job answered with default answers: its menu answer, copies, lines, confirmation, "C".
    std::size_t text_label_job(std::string_view menu_answer, std::string_view copies,
                               const std::vector<std::string>& lines);
    // The envelope job from its menu answer to "C".
    std::size_t envelope_job(const std::vector<std::string>& entries,
                             std::string_view menu_answer = "4");

    int run_program() { return run.run_program(); }
    const std::string& printed() const { return run.port.bytes; }

  private:
    std::vector<std::size_t> first_key_; // of each arrival
    std::size_t key_count_ = 0;
};

} // namespace zorix::testing
