/*
 * Opens and reads files with POSIX calls, turning each refusal into -1 or nullopt plus a text in
 * error when the caller passed one. ReadRegularFile gets its descriptor from OpenRegularFile,
 * which checks kind and size on the open file, and then counts the bytes again as it reads. On
 * success OpenRegularFile leaves the descriptor open for its caller to close.
 */
#include "engine/io/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// Picks the largest unit that divides evenly, so nothing is rounded: 1048576 gives "1 MB", 2048
// gives "2 KB", 1536 gives "1536 bytes".
std::string Size(size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

}  // namespace

int OpenRegularFile(const std::string& path, size_t maxBytes, std::string* error) {
    if (path.empty()) {
        Fail(error, "no file name");
        return -1;
    }
    // Non-blocking, so that a pipe cannot hold the open; the kind is checked on what was opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        Fail(error, "cannot open " + path + ": " + std::strerror(errno));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // The text is built before the close, which may overwrite errno.
        Fail(error, "cannot read " + path + ": " + std::strerror(errno));
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        Fail(error, path + " is not a regular file (" + KindOf(st.st_mode) + ")");
        ::close(fd);
        return -1;
    }
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes) {
        Fail(error,
             path + " is larger than " + Size(maxBytes) + " (" + std::to_string(st.st_size) + " bytes)");
        ::close(fd);
        return -1;
    }
    // Reads block as usual from here on (a regular file never waits long).
    const int flags = ::fcntl(fd, F_GETFL);
    // A failed F_GETFL gives -1, whose set bits would ask for every flag, so the mode is then left
    // alone.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes, std::string* error) {
    const int fd = OpenRegularFile(path, maxBytes, error);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    struct stat st {};
    // Only a hint that spares regrowth: the loop reads to the end of the file whatever size was
    // reported.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the call before it read anything, so it is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Fail(error, "cannot read " + path + ": " + std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        // A file that grows while it is read stops at the cap too.
        if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
            Fail(error, path + " is larger than " + Size(maxBytes));
            ::close(fd);
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // An empty file gives an empty string, not nullopt.
    return bytes;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace engine
