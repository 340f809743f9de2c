#include "render/output_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorix::render {

namespace {

FileResult failure(int error) {
    return {error, std::strerror(error)};
}

// Beside the file, hidden, and named after this process: one renderer writes it at a time.
std::string temporary_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, name) + "." + path.substr(name) + "." + std::to_string(::getpid()) +
           ".tmp";
}

int make_temporary(const std::string& temporary) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(temporary.c_str(), flags, 0666);
    // One left by an earlier process of the same number.
    if (fd < 0 && errno == EEXIST && ::unlink(temporary.c_str()) == 0)
        fd = ::open(temporary.c_str(), flags, 0666);
    return fd;
}

bool write_all(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        contents.remove_prefix(std::size_t(written));
    }
    return true;
}

bool is_folder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

FileResult replace_file(const std::string& path, std::string_view contents) {
    if (is_folder(path)) return failure(EISDIR);
    const std::string temporary = temporary_of(path);
    const int fd = make_temporary(temporary);
    if (fd < 0) return failure(errno);
    const bool written = write_all(fd, contents);
    const int write_error = errno;
    if (::close(fd) != 0 && written) {
        const int close_error = errno;
        ::unlink(temporary.c_str());
        return failure(close_error);
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return failure(write_error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int rename_error = errno;
        ::unlink(temporary.c_str());
        return failure(rename_error);
    }
    return {};
}

FileResult check_writable(const std::string& path) {
    if (is_folder(path)) return failure(EISDIR);
    const std::string temporary = temporary_of(path);
    const int fd = make_temporary(temporary);
    if (fd < 0) return failure(errno);
    ::close(fd);
    ::unlink(temporary.c_str());
    return {};
}

} // namespace zorix::render
