/*
 * Keeps the count of printed labels and, on a terminal, draws it over itself with a carriage
 * return. clear must come before any other message, or the two would share a line.
 */
#include "batch_run/progress_report.h"

#include <string>
#include <unistd.h>

#include "signals/signals.h"

namespace zorix {

namespace {

constexpr auto update_interval = std::chrono::milliseconds(100);

} // namespace

ProgressReport::ProgressReport() : on_terminal_(::isatty(STDERR_FILENO) == 1) {}

bool ProgressReport::stop_requested() {
    return signals::stopping_signal() != 0;
}

void ProgressReport::printed(std::size_t labels, std::size_t total) {
    // Stored before the early returns below, as labels() must be exact even when nothing is drawn.
    labels_ = labels;
    if (!on_terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < next_update_) return;
    next_update_ = now + update_interval;
    const std::string text = "label " + std::to_string(labels) + " of " + std::to_string(total);
    write_line("\r" + text);
    shown_width_ = text.size();
}

void ProgressReport::clear() {
    if (shown_width_ == 0) return;
    // Blanks cover the width last drawn, then the cursor returns to the line's start.
    write_line("\r" + std::string(shown_width_, ' ') + "\r");
    shown_width_ = 0;
}

void ProgressReport::write_line(std::string_view text) {
    // One write, so that the line never shows half drawn; a failed one is no reason to stop.
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    (void)written;
}

} // namespace zorix
