/*
 * Reads the window size from the terminal driver and lays out the notice for a small window. The
 * text is wrapped to the width, cut to the rows there are, and each line is placed by a cursor
 * move of its own.
 */
#include "terminal/terminal_size.h"

#include <algorithm>
#include <string_view>
#include <sys/ioctl.h>
#include <vector>

namespace zorix {

namespace {

// Greedy word wrap into lines of at most `width` characters; longer words are cut.
std::vector<std::string> wrap(std::string_view text, int width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    // The width must be at least 1, or the cutting below would never shorten a word;
    // too_small_notice() returns before wrapping for a narrower terminal.
    const auto limit = static_cast<std::size_t>(width);
    while (at < text.size()) {
        const std::size_t space = std::min(text.find(' ', at), text.size());
        std::string_view word = text.substr(at, space - at);
        // After the last word this lies past the end of the text, which ends the loop.
        at = space + 1;
        while (!word.empty()) {
            // The 1 is the joining space. At width 10, "needs a" and "terminal" would take 7 + 1 +
            // 8 = 16, so the line is closed first.
            if (!line.empty() && line.size() + 1 + word.size() > limit) {
                lines.push_back(std::move(line));
                line.clear();
            }
            if (!line.empty()) line += ' ';
            // Only a word that starts a line can exceed the room left: at width 4, "columns"
            // becomes "colu" and "mns".
            const std::size_t part = std::min(word.size(), limit - line.size());
            line += word.substr(0, part);
            word.remove_prefix(part);
            if (!word.empty()) {
                lines.push_back(std::move(line));
                line.clear();
            }
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

} // namespace

TerminalSize terminal_size(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {};
    return {size.ws_row, size.ws_col};
}

std::string too_small_notice(TerminalSize size) {
    std::string out = "\x1b[0m\x1b[2J\x1b[?25l";
    if (size.rows < 1 || size.columns < 1) return out;

    const std::string notice =
        "ZORIX needs a terminal of at least 80 columns and 25 rows (this one is " +
        std::to_string(size.columns) + 'x' + std::to_string(size.rows) +
        "). Please enlarge the window.";
    std::vector<std::string> lines = wrap(notice, std::min(size.columns, 60));
    if (static_cast<int>(lines.size()) > size.rows) lines.resize(size.rows);

    const int top = (size.rows - static_cast<int>(lines.size())) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Cursor positions count from 1: a 20-character line in 50 columns starts at column 16.
        const int column = (size.columns - static_cast<int>(lines[i].size())) / 2 + 1;
        out += "\x1b[" + std::to_string(top + static_cast<int>(i) + 1) + ';' +
               std::to_string(column) + 'H';
        out += lines[i];
    }
    return out;
}

} // namespace zorix
