// Arbitrary key sequences into the line editor and the console's entries. The editor keeps
// its invariants after every action (length, position, what a result says changed); the
// console returns what the editor holds at Enter, beeps when it beeps, and shows its text
// and edit position in every frame the terminal is shown before a key, with the
// function-key line and the program's end as the keys say.
//
// Input: five header bytes (flags, start row, start column, foreground, background), then
// the keys. Flags: bits 0-1 the entry operation (read_line, read_line, read_answer,
// read_count), bit 2 every key arrives on its own, bit 3 the screen is filled first.
// Keys: a byte is that character, except 0, which takes the next byte e: 0 the character 0,
// 1 a new arrival (the keys before it were typed ahead of the keys after it), 2 Ctrl+Break,
// any other value the extended key with scan code e.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/entry_parsing.h"
#include "console/line_editor.h"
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

// Applies one action and checks what the editor promises about it.
zorix::EditResult apply_checked(zorix::LineEditor& editor, zorix::EditAction action,
                                std::string_view typed) {
    const std::string before = editor.text();
    const std::size_t position = editor.position();
    const bool insert = editor.insert_mode();
    const zorix::EditResult result = editor.apply(action, typed);
    const std::string& after = editor.text();
    if (after.size() > max_length) fail("text longer than 255 bytes", after.size());
    if (editor.position() > after.size()) fail("edit position past the text", editor.position());
    if (result.position != editor.position()) fail("result names another position");
    if (result.finished != (action == zorix::EditAction::Finish)) fail("finished without Enter");
    if (editor.insert_mode() && !insert && action != zorix::EditAction::ToggleInsert)
        fail("insert mode switched on by another action");
    const std::size_t lost = before.size() > after.size() ? before.size() - after.size() : 0;
    if (!result.first_changed) {
        if (after != before) fail("text changed with no first change");
    } else {
        const std::size_t first = *result.first_changed;
        if (first > std::min(before.size(), after.size())) fail("first change past the text");
        if (before.compare(0, first, after, 0, first) != 0) fail("text changed before the first");
        if (result.lost != lost) fail("lost count differs", result.lost);
    }
    if (result.beep && (after != before || editor.position() != position))
        fail("a beep that changed the entry");
    if (action == zorix::EditAction::Type && !result.beep &&
        (after.compare(position, typed.size(), typed) != 0 ||
         editor.position() != position + typed.size()))
        fail("typed characters not entered at the position");
    return result;
}

// The console's run replayed on a line editor: the keys go to the editor as the console
// hands them over (character keys waiting together in batches of up to 16), and every frame
// shown before a key must show the editor's state.
class Replay {
  public:
    Replay(const std::vector<ScriptKey>& keys, const ScriptedTerminal& terminal,
           const std::vector<Place>& starts, bool check_frames)
        : keys_(keys), terminal_(terminal), starts_(starts), check_frames_(check_frames) {}

    struct Entry {
        std::string text;
        int beeps = 0;
    };

    // Runs one entry; nothing when the keys ran out or a break ended the program first.
    std::optional<Entry> entry(std::size_t index) {
        zorix::LineEditor editor;
        std::size_t widest = 0; // the longest the text has been: cells after the end are blank
        int beeps = 0;
        for (;;) {
            if (next_ == keys_.size()) return std::nullopt;
            check_frame(index, editor, widest);
            const Key key = keys_[next_++].key;
            const zorix::EditAction action = zorix::edit_action_for(key);
            if (action == zorix::EditAction::ToggleKeyLine) {
                key_line_shown = !key_line_shown;
                continue;
            }
            if (action == zorix::EditAction::Break) {
                broke = true;
                return std::nullopt;
            }
            std::string typed(1, static_cast<char>(key.code));
            while (action == zorix::EditAction::Type && typed.size() < max_batch &&
                   next_ < keys_.size() && !keys_[next_].arrives &&
                   zorix::edit_action_for(keys_[next_].key) == zorix::EditAction::Type)
                typed.push_back(static_cast<char>(keys_[next_++].key.code));
            const zorix::EditResult result = apply_checked(editor, action, typed);
            beeps += result.beep;
            widest = std::max(widest, editor.text().size());
            if (result.finished) return Entry{editor.text(), beeps};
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
    void check_frame(std::size_t index, const zorix::LineEditor& editor, std::size_t widest) const {
        if (!check_frames_ || !keys_[next_].arrives || index >= starts_.size()) return;
        const Place start = starts_[index];
        if (start.row > last_unscrolled_start_row) return;
        if (next_ >= terminal_.keys_taken) fail("a key was never taken", next_);
        const Frame& frame = terminal_.frame_before_key(next_);
        const Place cursor = place_of(start, editor.position());
        if (frame.cursor_row != cursor.row || frame.cursor_column != cursor.column) {
            std::fprintf(stderr, "cursor at %d,%d; the edit position %zu is at %d,%d\n",
                         frame.cursor_row, frame.cursor_column, editor.position(), cursor.row,
                         cursor.column);
            fail("cursor not on the edit position", next_);
        }
        const CursorShape shape =
            editor.insert_mode() ? CursorShape::LowerHalf : CursorShape::Underline;
        if (frame.cursor_shape != shape) fail("cursor shape not that of the mode", next_);
        const std::string& text = editor.text();
        for (std::size_t i = 0; i < widest; ++i) {
            const Place cell = place_of(start, i);
            const auto shown = frame.at(cell.row, cell.column).glyph;
            if (shown != (i < text.size() ? static_cast<std::uint8_t>(text[i]) : 32))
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

    // The same keys replayed on a line editor.
    Replay replay(keys, terminal, starts, operation == Operation::Line);
    std::size_t entry_index = 0;
    std::size_t done = 0;
    bool scrolled = false; // an entry so far may have scrolled the window
    for (bool more = true; more;) {
        int beeps = 0;
        std::optional<std::string> value;
        while (!value) {
            const std::optional<Replay::Entry> e = replay.entry(entry_index++);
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
        if (done >= returned.size()) fail("the console ended before an entry the editor finished");
        const Returned& r = returned[done];
        if (r.text != *value) fail("entry returned a different text", done);
        if (r.beeps != beeps) fail("entry beeped a different number of times", done);
        if (r.key_line_shown != replay.key_line_shown)
            fail("function-key line state differs", done);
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
            const int before = (first_start.row - 1) * 80 + first_start.column - 1;
            for (int i = 0; i < before && !scrolled; ++i)
                if (r.screen.at(1 + i / 80, 1 + i % 80) != initial.at(1 + i / 80, 1 + i % 80))
                    fail("entry changed a cell before it", std::size_t(i));
        }
        ++done;
    }
    if (done != returned.size()) fail("the console returned more entries than the editor");
    const int expected = replay.broke && replay.key_after_break()
                             ? zorix::exit_status::break_key
                             : zorix::exit_status::signal_base + 1;
    if (status != expected) fail("program ended with an unexpected status", status);
    return 0;
}
