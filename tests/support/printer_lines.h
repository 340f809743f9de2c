// Printer lines as the printer receives them.
#pragma once

#include <string>
#include <vector>

namespace zorix::testing {

// The bytes of printer lines: each text, then CR LF.
inline std::string printer_lines(const std::vector<std::string>& texts) {
    std::string bytes;
    for (const std::string& text : texts)
        bytes += text + "\r\n";
    return bytes;
}

} // namespace zorix::testing
