// Arbitrary key sequences into the console's entries, checked against a model of the line
// editor: the text each entry returns, its beeps, the cursor and the echo in every frame the
// terminal is shown before a key, the function-key line, and how the program ends.
//
// Input: five header bytes (flags, start row, start column, foreground, background), then
// the keys. Flags: bits 0-1 the entry operation (read_line, read_line, read_answer,
// read_count), bit 2 every key arrives on its own, bit 3 the screen is filled first.
// Keys: a byte is that character, except 0, which takes the next byte e: 0 the character 0,
// 1 a new arrival (the keys before it were typed ahead of the keys after it), 2 Ctrl+Break,
// any other value the extended key with scan code e.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/entry_parsing.h"
#include "console/program_end.h"
#include "console/text_console.h"
#include "support/scripted_terminal.h"

namespace {

using zorix::CursorShape;
using zorix::Frame;
using zorix::Key;
using zorix::ProgramEnd;
using zorix::TextConsole;
using zorix::testing::ScriptedTerminal;

constexpr std::size_t max_keys = 2000;
constexpr std::size_t max_length = 255;
constexpr std::size_t max_batch = 16;
// An entry that starts on this row or above never reaches row 25 and never scrolls.
constexpr int last_unscrolled_start_row = 20;

[[noreturn]] void fail(const char* what, std::size_t detail = 0) {
    std::fprintf(stderr, "line_editor invariant broken: %s (%zu)\n", what, detail);
    std::abort();
}

enum class Operation { Line, Answer, Count };

struct ScriptKey {
    Key key;
    bool arrives = false; // the first key of its arrival: the terminal was shown before it
};

// What the model says one key does.
enum class Act {
    Type,
    Finish,
    Backspace,
    Delete,
    Left,
    Right,
    WordLeft,
    WordRight,
    Home,
    End,
    ToggleInsert,
    Erase,
    EraseToEnd,
    Tab,
    Nothing,
    NothingInsertOff,
    KeyLine,
    Break,
    Beep
};

// What the characters 0-31 do; 32-255 are typed.
constexpr std::array<Act, 32> control_acts = [] {
    std::array<Act, 32> acts{};
    acts.fill(Act::Beep); // 0, Ctrl+G, Ctrl+L, 30, 31
    for (int c : {1, 4, 15, 16, 17, 19, 22, 23, 24, 25, 26})
        acts[c] = Act::Type;
    acts[2] = Act::WordLeft;
    acts[3] = Act::Break;
    acts[5] = Act::EraseToEnd;
    acts[6] = Act::WordRight;
    acts[8] = Act::Backspace;
    acts[9] = Act::Tab;
    acts[10] = Act::NothingInsertOff;
    acts[11] = Act::Home;
    acts[13] = Act::Finish;
    acts[14] = Act::End;
    acts[18] = Act::ToggleInsert;
    acts[20] = Act::KeyLine;
    acts[21] = acts[27] = Act::Erase;
    acts[28] = Act::Right;
    acts[29] = Act::Left;
    return acts;
}();

// What the extended keys do; F1-F12 nothing, all others beep.
constexpr std::array<std::pair<std::uint8_t, Act>, 9> extended_acts{{{71, Act::Home},
                                                                     {75, Act::Left},
                                                                     {77, Act::Right},
                                                                     {79, Act::End},
                                                                     {82, Act::ToggleInsert},
                                                                     {83, Act::Delete},
                                                                     {115, Act::WordLeft},
                                                                     {116, Act::WordRight},
                                                                     {117, Act::EraseToEnd}}};

Act act_of(Key key) {
    if (key.kind == Key::Kind::Break) return Act::Break;
    const int c = key.code;
    if (key.kind == Key::Kind::Character) return c < 32 ? control_acts[c] : Act::Type;
    for (const auto& [scan, act] : extended_acts)
        if (scan == c) return act;
    return (c >= 59 && c <= 68) || c == 133 || c == 134 ? Act::Nothing : Act::Beep;
}

bool switches_insert_off(Act act) {
    switch (act) {
    case Act::Finish:
    case Act::Erase:
    case Act::EraseToEnd:
    case Act::Left:
    case Act::Right:
    case Act::Home:
    case Act::End:
    case Act::WordLeft:
    case Act::WordRight:
    case Act::NothingInsertOff:
    case Act::Break:
        return true;
    default:
        return false;
    }
}

bool word_character(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

struct Place {
    int row;
    int column;
};

// The screen cell of position `index` of an entry that starts at `start` and never scrolls.
Place place_of(Place start, std::size_t index) {
    const std::size_t offset = static_cast<std::size_t>(start.column - 1) + index;
    return {start.row + static_cast<int>(offset / 80), static_cast<int>(offset % 80) + 1};
}

// What the console did: one record for each entry operation that returned.
struct Returned {
    Place start;      // where the cursor stood when the operation was called
    std::string text; // read_line, read_answer; the count as text for read_count
    int beeps = 0;
    Frame screen; // the model right after it returned
    bool key_line_shown = false;
};

// The model's line editor, one entry at a time.
struct ModelEntry {
    std::string text;
    std::size_t position = 0;
    bool insert = false;
    std::size_t widest = 0; // the longest the text has been: cells after the end are blank
    int beeps = 0;

    // Enters `typed` as one change, or refuses all of it with one beep.
    void enter(const std::string& typed) {
        std::string next = text;
        if (insert)
            next.insert(position, typed);
        else
            next.replace(position, std::min(typed.size(), next.size() - position), typed);
        if (next.size() > max_length) {
            ++beeps;
            return;
        }
        text = std::move(next);
        position += typed.size();
        widest = std::max(widest, text.size());
    }
};

class Model {
  public:
    Model(const std::vector<ScriptKey>& keys, const ScriptedTerminal& terminal,
          const std::vector<Place>& starts, bool check_frames)
        : keys_(keys), terminal_(terminal), starts_(starts), check_frames_(check_frames) {}

    // Runs one entry; false when the keys ran out or a break ended the program first.
    std::optional<ModelEntry> entry(std::size_t index) {
        ModelEntry e;
        for (;;) {
            if (next_ == keys_.size()) return std::nullopt;
            check_frame(index, e);
            const Key key = keys_[next_].key;
            const Act act = act_of(key);
            ++next_;
            if (switches_insert_off(act)) e.insert = false;
            switch (act) {
            case Act::Type: {
                std::string typed(1, static_cast<char>(key.code));
                while (typed.size() < max_batch && next_ < keys_.size() && !keys_[next_].arrives &&
                       act_of(keys_[next_].key) == Act::Type)
                    typed.push_back(static_cast<char>(keys_[next_++].key.code));
                e.enter(typed);
                break;
            }
            case Act::Finish:
                return e;
            case Act::Backspace:
                if (!e.text.empty()) {
                    if (e.position > 0) --e.position;
                    e.text.erase(e.position, 1);
                }
                break;
            case Act::Delete:
                if (e.position < e.text.size()) e.text.erase(e.position, 1);
                break;
            case Act::Left:
                if (e.position > 0) --e.position;
                break;
            case Act::Right:
                if (e.position < e.text.size())
                    ++e.position;
                else
                    e.enter(" ");
                break;
            case Act::WordLeft:
                while (e.position > 0 && !word_character(e.text[e.position - 1]))
                    --e.position;
                while (e.position > 0 && word_character(e.text[e.position - 1]))
                    --e.position;
                break;
            case Act::WordRight:
                while (e.position < e.text.size() && word_character(e.text[e.position]))
                    ++e.position;
                while (e.position < e.text.size() && !word_character(e.text[e.position]))
                    ++e.position;
                break;
            case Act::Home:
                e.position = 0;
                break;
            case Act::End:
                e.position = e.text.size();
                break;
            case Act::ToggleInsert:
                e.insert = !e.insert;
                break;
            case Act::Erase:
                e.text.clear();
                e.position = 0;
                break;
            case Act::EraseToEnd:
                e.text.resize(e.position);
                break;
            case Act::Tab:
                e.enter(std::string(8 - e.position % 8, ' '));
                break;
            case Act::KeyLine:
                key_line_shown = !key_line_shown;
                break;
            case Act::Break:
                broke = true;
                return std::nullopt;
            case Act::Beep:
                ++e.beeps;
                break;
            case Act::Nothing:
            case Act::NothingInsertOff:
                break;
            }
        }
    }

    // The keys after the break's arrival: the first of them answers the closing wait.
    bool key_after_break() const {
        for (std::size_t k = next_; k < keys_.size(); ++k)
            if (keys_[k].arrives) return true;
        return false;
    }

    bool key_line_shown = false;
    bool broke = false;

  private:
    // The frame the terminal showed before the key: the cursor on the edit position in the
    // shape of the mode, the text from the entry's start, blanks where it was longer.
    void check_frame(std::size_t index, const ModelEntry& e) const {
        if (!check_frames_ || !keys_[next_].arrives || index >= starts_.size()) return;
        const Place start = starts_[index];
        if (start.row > last_unscrolled_start_row) return;
        if (next_ >= terminal_.keys_taken) fail("a key was never taken", next_);
        const Frame& frame = terminal_.frame_before_key(next_);
        const Place cursor = place_of(start, e.position);
        if (frame.cursor_row != cursor.row || frame.cursor_column != cursor.column) {
            std::fprintf(stderr, "cursor at %d,%d; the edit position %zu is at %d,%d\n",
                         frame.cursor_row, frame.cursor_column, e.position, cursor.row,
                         cursor.column);
            fail("cursor not on the edit position", next_);
        }
        if (frame.cursor_shape != (e.insert ? CursorShape::LowerHalf : CursorShape::Underline))
            fail("cursor shape not that of the mode", next_);
        for (std::size_t i = 0; i < e.widest; ++i) {
            const Place cell = place_of(start, i);
            const auto shown = frame.at(cell.row, cell.column).glyph;
            if (shown != (i < e.text.size() ? static_cast<std::uint8_t>(e.text[i]) : 32))
                fail("echo differs from the text", next_);
        }
    }

    const std::vector<ScriptKey>& keys_;
    const ScriptedTerminal& terminal_;
    const std::vector<Place>& starts_;
    bool check_frames_;
    std::size_t next_ = 0;
};

std::vector<ScriptKey> parse_keys(const std::uint8_t* data, std::size_t size,
                                  bool one_per_arrival) {
    std::vector<ScriptKey> keys;
    bool arrives = true;
    for (std::size_t i = 0; i < size && keys.size() < max_keys; ++i) {
        Key key = Key::character(data[i]);
        if (data[i] == 0) {
            if (++i == size) break;
            if (data[i] == 1) {
                arrives = true;
                continue;
            }
            key = data[i] == 0   ? Key::character(0)
                  : data[i] == 2 ? Key::ctrl_break()
                                 : Key::extended(data[i]);
        }
        keys.push_back({key, arrives || one_per_arrival});
        arrives = false;
    }
    return keys;
}

std::string key_line_text() {
    std::string line;
    for (int key = 1; key <= 10; ++key) {
        std::string label = std::to_string(key);
        label.resize(8, ' ');
        line += label;
    }
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    const int flags = data[0];
    const Operation operation = (flags & 3) == 2   ? Operation::Answer
                                : (flags & 3) == 3 ? Operation::Count
                                                   : Operation::Line;
    const bool one_per_arrival = flags & 4;
    const Place first_start{1 + data[1] % 25, 1 + data[2] % 80};
    const std::vector<ScriptKey> keys = parse_keys(data + 5, size - 5, one_per_arrival);

    ScriptedTerminal terminal;
    for (const ScriptKey& k : keys)
        k.arrives ? terminal.press(k.key) : terminal.also(k.key);
    TextConsole console(terminal);
    console.set_colour(data[3] % 32, data[4] % 16);
    console.clear_screen();
    if (flags & 8) {
        for (int row = 1; row <= 25; ++row) {
            console.locate(row, 1);
            std::string pattern(80, static_cast<char>('A' + row));
            console.print_text(pattern, zorix::PrintEnding::StayOnLine);
        }
    }
    console.locate(first_start.row, first_start.column);
    const Frame initial = console.frame();

    // The console's run.
    std::vector<Place> starts;
    std::vector<Returned> returned;
    int status = -1;
    try {
        for (;;) {
            const Place start{console.cursor_row(), console.cursor_column()};
            starts.push_back(start);
            const int beeps_before = terminal.beeps;
            std::string text = operation == Operation::Line ? console.read_line()
                               : operation == Operation::Answer
                                   ? console.read_answer()
                                   : std::to_string(console.read_count());
            if (text.size() > max_length) fail("entry longer than 255 bytes", text.size());
            returned.push_back({start, std::move(text), terminal.beeps - beeps_before,
                                console.frame(), console.key_line_shown()});
        }
    } catch (const ProgramEnd& end) {
        status = end.status;
    }
    for (const Frame& frame : terminal.frames) {
        if (frame.cursor_row < 1 || frame.cursor_row > 25 || frame.cursor_column < 1 ||
            frame.cursor_column > 80)
            fail("cursor outside the screen");
    }

    // The model's run over the same keys.
    Model model(keys, terminal, starts, operation == Operation::Line);
    std::size_t entry_index = 0;
    std::size_t done = 0;
    bool scrolled = false; // an entry so far may have scrolled the window
    for (bool more = true; more;) {
        int beeps = 0;
        std::optional<std::string> value;
        while (!value) {
            const std::optional<ModelEntry> e = model.entry(entry_index++);
            if (!e) {
                more = false;
                break;
            }
            beeps += e->beeps;
            if (operation == Operation::Line) {
                value = e->text;
            } else if (operation == Operation::Answer) {
                value = zorix::parse_answer(e->text);
            } else {
                const zorix::CountResult count = zorix::parse_count(e->text);
                if (count.kind == zorix::CountResult::Kind::Value)
                    value = std::to_string(count.value);
            }
        }
        if (!value) break;
        if (done >= returned.size()) fail("the console ended before an entry the model finished");
        const Returned& r = returned[done];
        if (r.text != *value) fail("entry returned a different text", done);
        if (r.beeps != beeps) fail("entry beeped a different number of times", done);
        if (r.key_line_shown != model.key_line_shown) fail("function-key line state differs", done);
        // Only an entry begun on row 25 writes over the function-key line.
        if (r.key_line_shown && first_start.row != 25) {
            for (int column = 1; column <= 80; ++column)
                if (r.screen.at(25, column).glyph != key_line_text()[column - 1])
                    fail("function-key line text", done);
        }
        scrolled = scrolled || r.start.row > last_unscrolled_start_row;
        if (operation == Operation::Line && r.start.row <= last_unscrolled_start_row) {
            // The returned text stands on the screen from the entry's start, and (while
            // nothing scrolled) nothing before the first entry's start has changed.
            for (std::size_t i = 0; i < r.text.size(); ++i) {
                const Place cell = place_of(r.start, i);
                const zorix::ScreenCell shown = r.screen.at(cell.row, cell.column);
                if (shown.glyph != static_cast<std::uint8_t>(r.text[i]) ||
                    shown.attribute != console.attribute())
                    fail("returned text differs from the screen", done);
            }
            const std::size_t before = (first_start.row - 1) * 80 + first_start.column - 1;
            for (std::size_t i = 0; i < before && !scrolled; ++i)
                if (r.screen.cells[i] != initial.cells[i])
                    fail("entry changed a cell before it", i);
        }
        ++done;
    }
    if (done != returned.size()) fail("the console returned more entries than the model");
    const int expected = model.broke && model.key_after_break()
                             ? zorix::exit_status::break_key
                             : zorix::exit_status::signal_base + 1;
    if (status != expected) fail("program ended with an unexpected status", status);
    return 0;
}
