/*
 * Keeps a copy of the console's last frame and sends the terminal what brings it up to date.
 * show() draws against that copy while the terminal is known to show it; redraw() starts from
 * nothing and is where the size is read again.
 */
#include "terminal/terminal_screen.h"

#include <utility>

#include "terminal/terminal_io.h"

namespace zorix {

void TerminalScreen::show(const Frame& frame, bool keys_waiting) {
    std::string bytes;
    if (!keys_waiting) append_pending_bell(bytes);
    if (size_.fits()) draw(bytes, shown(), frame);
    write_to_terminal(bytes, WriteMode::Running);
    // The copy changes only after drawing, because shown() hands the old one to write_screen() as
    // what the terminal has.
    remember(frame);
}

void TerminalScreen::keep(const Frame& frame) {
    // The next drawing must not count on the terminal's contents, though frame_ still takes the
    // new cells.
    frame_shown_ = false;
    remember(frame);
}

void TerminalScreen::redraw(std::string bytes) {
    size_ = terminal_size(terminal_output);
    append_pending_bell(bytes);
    frame_shown_ = false;
    if (!size_.fits())
        bytes += too_small_notice(size_);
    else if (frame_)
        draw(bytes, std::nullopt, *frame_);
    write_to_terminal(bytes, WriteMode::Running);
}

void TerminalScreen::ring_pending_bell() {
    // The request is cleared as it is read, so a second call without another beep() writes
    // nothing.
    if (std::exchange(bell_pending_, false)) write_to_terminal("\a", WriteMode::Running);
}

std::optional<ShownScreen> TerminalScreen::shown() const {
    if (!frame_shown_) return std::nullopt;
    return ShownScreen{*frame_, colours_};
}

// Appends the bytes that show `next` in a terminal large enough for it.
void TerminalScreen::draw(std::string& bytes, std::optional<ShownScreen> shown, const Frame& next) {
    colours_ = write_screen(abilities_, size_, shown, next, bytes);
    frame_shown_ = true;
}

void TerminalScreen::append_pending_bell(std::string& bytes) {
    if (std::exchange(bell_pending_, false)) bytes += '\a';
}

// Only the cells `frame` marks as written are copied into the one kept.
void TerminalScreen::remember(const Frame& frame) {
    if (frame_)
        frame_->take_changes(frame);
    else
        frame_ = frame;
}

} // namespace zorix
