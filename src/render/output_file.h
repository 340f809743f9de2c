// Files replaced whole: the new contents go to a temporary file in the same folder, which
// is then renamed over the old one, so a reader finds either the old file or the new one,
// never a part of either.
#pragma once

#include <string>
#include <string_view>

namespace zorix::render {

struct FileResult {
    int error = 0;      // errno, 0 for success
    std::string reason; // the system's words, after a failure
    explicit operator bool() const { return error == 0; }
};

FileResult replace_file(const std::string& path, std::string_view contents);

// Whether a file can be made at `path`: its folder exists and takes new files, and `path`
// is not a folder. Leaves nothing behind.
FileResult check_writable(const std::string& path);

} // namespace zorix::render
