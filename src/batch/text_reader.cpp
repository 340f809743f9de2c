/*
 * Cuts the text into lines and gathers each run of non-empty ones into a label; in_label tells
 * whether the next line continues the last label or opens a new one.
 */
#include "batch/text_reader.h"

namespace zorix {

std::vector<std::vector<std::string>> read_text_labels(std::string_view text) {
    std::vector<std::vector<std::string>> labels;
    bool in_label = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Without a last LF, end is npos and substr takes the rest.
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty()) {
            in_label = false;
            continue;
        }
        if (!in_label) labels.emplace_back();
        in_label = true;
        labels.back().emplace_back(line);
    }
    return labels;
}

} // namespace zorix
