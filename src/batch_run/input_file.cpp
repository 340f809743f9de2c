/*
 * Reads a descriptor block by block to its end into one string; on an error the bytes read before
 * it stay beside the problem.
 */
#include "batch_run/input_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "signals/signals.h"

namespace zorix {

InputFile read_input_file(const std::string& path) {
    InputFile file;
    const bool standard_input = path == "-";
    const int fd = standard_input ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        file.problem = std::strerror(errno);
        return file;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            file.bytes.append(buffer, std::size_t(got));
            continue;
        }
        // A signal that stops the run ends the reading too: nothing will be printed.
        if (got < 0 && errno == EINTR && !signals::stopping_signal()) continue;
        // A reading ended by a stopping signal leaves no problem, so the caller must ask
        // stopping_signal before it uses the bytes.
        if (got < 0 && errno != EINTR) file.problem = std::strerror(errno);
        break;
    }
    // Standard input was not opened here, so it stays open.
    if (!standard_input) ::close(fd);
    return file;
}

} // namespace zorix
