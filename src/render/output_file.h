// Files replaced whole: the new contents go to a temporary file in the same folder, which
// is then renamed over the old one, so a reader finds either the old file or the new one,
// never a part of either. The temporary file is made exclusively under a short random name,
// so that a name another user plants can neither redirect nor block the write, and any name
// the file system takes can be written. An existing file's permissions and group (and its
// owner, for root) go to its replacement; a new file gets 0666 less the umask. A symbolic
// link at the path is replaced like a file.
//
// What is not a file is never replaced: a FIFO or a device is written into directly (a FIFO
// waits for its reader), and a socket or a terminal, which cannot take a file, is refused.
//
// Beside them, the whole write that every output of the renderer makes to its descriptor.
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

// Whether `path` can be written: its folder exists and takes new files and `path` is not a
// folder, or it is a FIFO or device that may be written. Leaves nothing behind.
FileResult check_writable(const std::string& path);

// Writes all of `bytes`, through partial writes and signals; false, with errno set (EIO when
// a write takes nothing), when the descriptor takes no more.
bool write_all(int fd, std::string_view bytes);

// Removes the temporary file of a replacement under way, if there is one. Async-signal-safe:
// for a handler of the signal that ends the program.
void remove_unfinished_file();

} // namespace zorix::render
