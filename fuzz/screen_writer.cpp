// Frames written one after another into a terminal emulator (libvterm), whose screen is
// compared cell by cell with each frame: glyph, colours, blinking, the border around the
// screen, the cursor's place, visibility and shape. The bytes themselves may hold no control
// character but the ESC of a well-formed sequence, BEL and the cursor moves CR, LF and BS,
// and valid UTF-8 only; showing a frame that is already shown writes no character.
//
// Input: the terminal's first size and the palette, a fill for the first frame, then
// operations: change cells, a run of cells, whole rows blanked or scrolled, the border, the
// cursor; write; forget the terminal's colours or all it shows; resize the terminal (which
// forgets what it shows, as the real terminal does). A terminal too small for the screen gets
// the notice instead. As the console's does, the frame marks the cells written since it was
// last shown, and the screen writer compares only those.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>
#include <vterm.h>

#include "charset/cp437.h"
#include "support/pc_colours.h"
#include "support/utf8.h"
#include "terminal/screen_writer.h"
#include "terminal/terminal_size.h"

namespace {

using zorix::CursorShape;
using zorix::Frame;
using zorix::ShownScreen;
using zorix::TerminalSize;
using zorix::testing::invalid_character;
using zorix::testing::next_character;

[[noreturn]] void fail(const char* what, int row = -1, int column = -1) {
    std::fprintf(stderr, "screen writer invariant broken: %s (row %d, column %d)\n", what, row,
                 column);
    std::abort();
}

constexpr std::array<TerminalSize, 10> sizes{{{25, 80},
                                              {25, 80},
                                              {26, 81},
                                              {30, 100},
                                              {43, 132},
                                              {25, 82},
                                              {27, 80},
                                              {25, 79},
                                              {24, 80},
                                              {5, 20}}};

// The PC colour a terminal colour stands for, or -1.
int pc_colour(const VTermColor& colour) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
        const int index = colour.indexed.idx;
        return index < 16 ? zorix::testing::pc_of_ansi(index) : -1;
    }
    const std::uint32_t rgb = colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue;
    const auto& palette = zorix::testing::vga_palette;
    for (std::size_t i = 0; i < palette.size(); ++i)
        if (palette[i] == rgb) return static_cast<int>(i);
    return -1;
}

// The glyphs of the 256 codes as single Unicode characters, each checked once.
std::array<char32_t, 256> glyph_characters() {
    std::array<char32_t, 256> characters{};
    for (int code = 0; code < 256; ++code) {
        const std::string_view glyph = zorix::cp437_glyph(static_cast<std::uint8_t>(code));
        std::size_t at = 0;
        const char32_t c = next_character(glyph, at);
        if (c == invalid_character || at != glyph.size())
            fail("glyph is not one UTF-8 character", code);
        if (c < 32 || c == 127 || (c >= 0x80 && c <= 0x9F)) fail("glyph is a control", code);
        characters[code] = c;
    }
    return characters;
}

// Control bytes only as ESC starting a sequence (CSI, OSC, ESC 7/8), BEL, and CR, LF and BS
// as short cursor moves (a glyph leaking out as one of them shows in the cell comparison);
// characters as valid UTF-8 without C1 controls. Returns how many were written as text.
std::size_t check_bytes(std::string_view out) {
    std::size_t text = 0;
    for (std::size_t i = 0; i < out.size();) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (b == 27) {
            if (i + 1 == out.size()) fail("ESC at the end of the output");
            const char kind = out[i + 1];
            i += 2;
            if (kind == '[') {
                while (i < out.size() && out[i] >= 0x30 && out[i] <= 0x3F)
                    ++i;
                while (i < out.size() && out[i] >= 0x20 && out[i] <= 0x2F)
                    ++i;
                if (i == out.size() || out[i] < 0x40 || out[i] > 0x7E) fail("malformed CSI");
                ++i;
            } else if (kind == ']') {
                while (i < out.size() && out[i] != 7 && out[i] != 27) {
                    if (static_cast<unsigned char>(out[i]) < 32) fail("control inside OSC");
                    ++i;
                }
                if (i == out.size()) fail("unterminated OSC");
                if (out[i] == 27 && (i + 1 == out.size() || out[i + 1] != '\\')) fail("bad ST");
                i += out[i] == 27 ? 2 : 1;
            } else if (kind != '7' && kind != '8') {
                fail("ESC starting no sequence of the screen writer's", kind);
            }
        } else if (b == 7 || b == '\r' || b == '\n' || b == '\b') {
            ++i; // BEL, and the cursor moves CR, LF and BS
        } else if (b < 32 || b == 127) {
            fail("control byte in the output", b);
        } else {
            const char32_t c = next_character(out, i);
            if (c == invalid_character) fail("invalid UTF-8 in the output");
            if (c >= 0x80 && c <= 0x9F) fail("C1 control in the output");
            ++text;
        }
    }
    return text;
}

struct CursorProperties {
    bool visible = true;
    bool blink = true;
    int shape = VTERM_PROP_CURSORSHAPE_BLOCK;
};

int on_property(VTermProp property, VTermValue* value, void* user) {
    auto& cursor = *static_cast<CursorProperties*>(user);
    if (property == VTERM_PROP_CURSORVISIBLE) cursor.visible = value->boolean;
    if (property == VTERM_PROP_CURSORBLINK) cursor.blink = value->boolean;
    if (property == VTERM_PROP_CURSORSHAPE) cursor.shape = value->number;
    return 1;
}

class Emulator {
  public:
    explicit Emulator(TerminalSize size) : vt_(vterm_new(size.rows, size.columns)) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        callbacks_.settermprop = on_property;
        vterm_screen_set_callbacks(screen_, &callbacks_, &cursor_);
        vterm_screen_reset(screen_, 1);
    }
    ~Emulator() { vterm_free(vt_); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void write(std::string_view bytes) {
        vterm_input_write(vt_, bytes.data(), bytes.size());
        vterm_screen_flush_damage(screen_);
    }
    void resize(TerminalSize size) { vterm_set_size(vt_, size.rows, size.columns); }

    // The emulator's screen against the frame, centred in a terminal of `size`.
    void compare(const Frame& frame, TerminalSize size,
                 const std::array<char32_t, 256>& glyphs) const {
        const int top = (size.rows - zorix::screen_rows) / 2;
        const int left = (size.columns - zorix::screen_columns) / 2;
        for (int row = 0; row < size.rows; ++row) {
            for (int column = 0; column < size.columns; ++column) {
                VTermScreenCell cell{}; // only the characters up to the first 0 are filled in
                vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
                const int r = row - top + 1;
                const int c = column - left + 1;
                const bool inside =
                    r >= 1 && r <= zorix::screen_rows && c >= 1 && c <= zorix::screen_columns;
                const zorix::ScreenCell model = inside ? frame.at(r, c) : zorix::ScreenCell{32, 0};
                const char32_t expected = glyphs[model.glyph];
                const char32_t shown = cell.chars[0] == 0 ? U' ' : cell.chars[0];
                if (shown != expected || cell.chars[1] != 0 || cell.width != 1) {
                    std::fprintf(stderr, "shown U+%04X (width %d), expected U+%04X\n",
                                 unsigned(shown), cell.width, unsigned(expected));
                    fail("glyph differs", r, c);
                }
                if (pc_colour(cell.bg) != (inside ? (model.attribute >> 4) & 7 : frame.border))
                    fail(inside ? "background differs" : "border differs", r, c);
                if (inside && pc_colour(cell.fg) != (model.attribute & 15))
                    fail("foreground differs", r, c);
                if (cell.attrs.blink != (inside && (model.attribute & 128)))
                    fail("blinking differs", r, c);
                if (cell.attrs.reverse || cell.attrs.underline || cell.attrs.italic ||
                    cell.attrs.strike || cell.attrs.font != 0)
                    fail("attribute the model does not have", r, c);
            }
        }
        const bool shown = frame.cursor_shape != CursorShape::Hidden;
        if (cursor_.visible != shown) fail("cursor visibility differs");
        if (!shown) return;
        VTermPos position;
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
        if (position.row != top + frame.cursor_row - 1 ||
            position.col != left + frame.cursor_column - 1)
            fail("cursor position differs", frame.cursor_row, frame.cursor_column);
        const int shape = frame.cursor_shape == CursorShape::Underline
                              ? VTERM_PROP_CURSORSHAPE_UNDERLINE
                              : VTERM_PROP_CURSORSHAPE_BLOCK;
        if (cursor_.shape != shape || cursor_.blink) fail("cursor shape differs");
    }

  private:
    VTerm* vt_;
    VTermScreen* screen_ = nullptr;
    VTermScreenCallbacks callbacks_{};
    CursorProperties cursor_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::array<char32_t, 256> glyphs = glyph_characters();
    FuzzedDataProvider input(data, size);
    TerminalSize terminal_size =
        sizes[input.ConsumeIntegralInRange<std::size_t>(0, sizes.size() - 1)];
    const zorix::TerminalAbilities abilities{input.ConsumeBool()};
    Emulator emulator(terminal_size);
    // What the terminal keeps, as the real one does: the last frame (updated from the cells
    // each frame marks as written) and whether it shows it, with which colours.
    std::optional<Frame> last;
    bool known = false;
    std::optional<std::uint8_t> colours;

    Frame frame;
    frame.fill_rows(1, zorix::screen_rows,
                    {input.ConsumeIntegral<std::uint8_t>(), input.ConsumeIntegral<std::uint8_t>()});
    const auto shown = [&]() -> std::optional<ShownScreen> {
        if (!known) return std::nullopt;
        return ShownScreen{*last, colours};
    };
    // The frame has been shown: the terminal's record follows it, and it marks anew.
    const auto shown_now = [&] {
        if (last)
            last->take_changes(frame);
        else
            last = frame;
        if (!(*last == frame)) fail("the record lost a cell the frame did not mark");
        frame.clear_marks();
    };
    const auto write = [&] {
        if (!terminal_size.fits()) { // the notice in place of the screen
            const std::string out = zorix::too_small_notice(terminal_size);
            check_bytes(out);
            emulator.write(out);
            known = false;
            shown_now();
            return;
        }
        std::string bytes;
        colours = zorix::write_screen(abilities, terminal_size, shown(), frame, bytes);
        known = true;
        check_bytes(bytes);
        emulator.write(bytes);
        emulator.compare(frame, terminal_size, glyphs);
        shown_now();
        // Shown again, nothing has changed: no character is written.
        std::string again;
        colours = zorix::write_screen(abilities, terminal_size, shown(), frame, again);
        if (check_bytes(again) != 0) fail("an unchanged frame wrote characters");
        emulator.write(again);
        emulator.compare(frame, terminal_size, glyphs);
    };

    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeIntegralInRange(0, 10)) {
        case 0:
        case 1:
        case 2: {
            const int row = input.ConsumeIntegralInRange(1, 25);
            const int column = input.ConsumeIntegralInRange(1, 80);
            frame.at(row, column) = {input.ConsumeIntegral<std::uint8_t>(),
                                     input.ConsumeIntegral<std::uint8_t>()};
            break;
        }
        case 3: {
            constexpr int cells = zorix::screen_rows * zorix::screen_columns;
            const int first = input.ConsumeIntegralInRange(0, cells - 1);
            const int length = input.ConsumeIntegralInRange(0, 200);
            auto glyph = input.ConsumeIntegral<std::uint8_t>();
            const auto attribute = input.ConsumeIntegral<std::uint8_t>();
            const bool counting = input.ConsumeBool();
            for (int i = first; i < cells && i < first + length; ++i)
                frame.at(1 + i / zorix::screen_columns,
                         1 + i % zorix::screen_columns) = {counting ? glyph++ : glyph, attribute};
            break;
        }
        case 4:
            frame.border = input.ConsumeIntegralInRange(0, 15);
            break;
        case 5:
            frame.cursor_row = input.ConsumeIntegralInRange(1, 25);
            frame.cursor_column = input.ConsumeIntegralInRange(1, 80);
            frame.cursor_shape = static_cast<CursorShape>(input.ConsumeIntegralInRange(0, 2));
            break;
        case 6:
        case 7:
            write();
            break;
        case 8:
            // The terminal's colours, or also its contents, are unknown (a redraw was asked for).
            if (input.ConsumeBool()) known = false;
            colours.reset();
            break;
        case 9:
            terminal_size = sizes[input.ConsumeIntegralInRange<std::size_t>(0, sizes.size() - 1)];
            emulator.resize(terminal_size);
            known = false;
            break;
        case 10: {
            // The console's whole-row writes: blank rows, or rows scrolled up.
            const int top = input.ConsumeIntegralInRange(1, zorix::screen_rows);
            const int bottom = input.ConsumeIntegralInRange(top, zorix::screen_rows);
            const zorix::ScreenCell blank{32, input.ConsumeIntegral<std::uint8_t>()};
            if (input.ConsumeBool())
                frame.fill_rows(top, bottom, blank);
            else
                frame.scroll_up(top, bottom, blank);
            break;
        }
        }
    }
    write();
    return 0;
}
