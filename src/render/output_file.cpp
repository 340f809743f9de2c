#include "render/output_file.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <optional>

namespace zorix::render {

namespace {

FileResult failure(int error) {
    return {error, std::strerror(error)};
}

// What stands at a path, its links not followed.
enum class Found { Nothing, File, Folder, Stream, Socket, Unknown };

struct Lookup {
    Found found = Found::Nothing;
    struct stat info {};
    int error = 0; // for Unknown
};

Lookup look_up(const std::string& path) {
    Lookup lookup;
    if (::lstat(path.c_str(), &lookup.info) != 0) {
        if (errno != ENOENT) lookup = {Found::Unknown, {}, errno};
        return lookup;
    }
    const mode_t mode = lookup.info.st_mode;
    struct stat followed {};
    if (S_ISDIR(mode) ||
        (S_ISLNK(mode) && ::stat(path.c_str(), &followed) == 0 && S_ISDIR(followed.st_mode)))
        lookup.found = Found::Folder;
    else if (S_ISFIFO(mode) || S_ISCHR(mode) || S_ISBLK(mode))
        lookup.found = Found::Stream;
    else if (S_ISSOCK(mode))
        lookup.found = Found::Socket;
    else
        lookup.found = Found::File; // a regular file, or a link, which is replaced like one
    return lookup;
}

FileResult refusal(std::string_view what) {
    return {EACCES, std::string(what) + ", not a file"};
}

// What nothing is written to: a folder, a socket, or what cannot be looked up.
std::optional<FileResult> unwritable(const Lookup& lookup) {
    switch (lookup.found) {
    case Found::Folder:
        return failure(EISDIR);
    case Found::Socket:
        return refusal("a socket");
    case Found::Unknown:
        return failure(lookup.error);
    case Found::Nothing:
    case Found::File:
    case Found::Stream:
        break;
    }
    return std::nullopt;
}

// The temporary file being written, for a signal handler to remove.
char unfinished[PATH_MAX];
volatile std::sig_atomic_t has_unfinished = 0;

constexpr std::string_view temporary_letters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int temporary_random_length = 10;
constexpr int temporary_tries = 100;

// ".zorix-" and ten random letters and digits, ".tmp": 21 bytes whatever the file's name.
std::string temporary_name() {
    unsigned char random[temporary_random_length];
    if (::getrandom(random, sizeof random, 0) != sizeof random) {
        auto seed = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    (std::uint64_t(::getpid()) << 32);
        for (unsigned char& byte : random) {
            seed = seed * 6364136223846793005u + 1442695040888963407u;
            byte = static_cast<unsigned char>(seed >> 56);
        }
    }
    std::string name = ".zorix-";
    for (const unsigned char byte : random)
        name += temporary_letters[byte % temporary_letters.size()];
    return name + ".tmp";
}

// A new file in the folder of `path`, made exclusively under a name of its own.
struct Temporary {
    int fd = -1;
    std::string path;
    int error = 0;
};

Temporary make_temporary(const std::string& path) {
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    for (int tries = 0; tries < temporary_tries; ++tries) {
        Temporary temporary{-1, folder + temporary_name(), 0};
        temporary.fd =
            ::open(temporary.path.c_str(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (temporary.fd >= 0) {
            if (temporary.path.size() < sizeof unfinished) {
                temporary.path.copy(unfinished, temporary.path.size());
                unfinished[temporary.path.size()] = '\0';
                has_unfinished = 1;
            }
            return temporary;
        }
        if (errno != EEXIST) return {-1, {}, errno};
    }
    return {-1, {}, EEXIST};
}

void remove_temporary(const Temporary& temporary) {
    ::unlink(temporary.path.c_str());
    has_unfinished = 0;
}

// The replaced file's owner and group where they may be given (the owner only by root),
// then its permissions. A group the user may not give leaves the file in the user's own.
void take_ownership_and_mode(int fd, const struct stat& replaced) {
    if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0 &&
        ::fchown(fd, uid_t(-1), replaced.st_gid) != 0) {
    }
    ::fchmod(fd, replaced.st_mode & 0777);
}

FileResult replace(const std::string& path, std::string_view contents, const Lookup& lookup) {
    const Temporary temporary = make_temporary(path);
    if (temporary.fd < 0) return failure(temporary.error);
    if (S_ISREG(lookup.info.st_mode)) take_ownership_and_mode(temporary.fd, lookup.info);
    const bool written = write_all(temporary.fd, contents);
    const int write_error = errno;
    const bool closed = ::close(temporary.fd) == 0;
    const int close_error = errno;
    if (!written || !closed) {
        remove_temporary(temporary);
        return failure(written ? close_error : write_error);
    }
    if (::rename(temporary.path.c_str(), path.c_str()) != 0) {
        const int rename_error = errno;
        remove_temporary(temporary);
        return failure(rename_error);
    }
    has_unfinished = 0;
    return {};
}

// A FIFO or device takes the contents as they are; a terminal cannot take a file.
FileResult write_into(const std::string& path, std::string_view contents) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return failure(errno);
    if (::isatty(fd)) {
        ::close(fd);
        return refusal("a terminal");
    }
    const bool written = write_all(fd, contents);
    const int write_error = errno;
    if (::close(fd) != 0 && written) return failure(errno);
    return written ? FileResult{} : failure(write_error);
}

// A FIFO is not opened before there is something to write: its reader would see the end.
FileResult check_stream(const std::string& path, const struct stat& info) {
    if (S_ISFIFO(info.st_mode))
        return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? FileResult{}
                                                                          : failure(errno);
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return failure(errno);
    const bool terminal = ::isatty(fd);
    ::close(fd);
    return terminal ? refusal("a terminal") : FileResult{};
}

} // namespace

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

FileResult replace_file(const std::string& path, std::string_view contents) {
    const Lookup lookup = look_up(path);
    if (auto refused = unwritable(lookup)) return *refused;
    if (lookup.found == Found::Stream) return write_into(path, contents);
    return replace(path, contents, lookup);
}

FileResult check_writable(const std::string& path) {
    const Lookup lookup = look_up(path);
    if (auto refused = unwritable(lookup)) return *refused;
    if (lookup.found == Found::Stream) return check_stream(path, lookup.info);
    const Temporary temporary = make_temporary(path);
    if (temporary.fd < 0) return failure(temporary.error);
    ::close(temporary.fd);
    remove_temporary(temporary);
    return {};
}

void remove_unfinished_file() {
    if (has_unfinished) ::unlink(unfinished);
}

} // namespace zorix::render
