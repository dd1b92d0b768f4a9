/*
 * Writes the bytes to a temporary file and renames it over the target, so a reader of path finds
 * the old content or the new, not a mix. The first step to fail is remembered in step and code;
 * flush and rename are then skipped, and a single exit removes the temporary file and reports.
 */
#include "engine/io/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

bool Failed(std::string* error, const char* step, int code) {
    if (error) *error = std::string(step) + ": " + std::strerror(code);
    return false;
}

bool ReplaceableName(const std::string& path, std::string* error) {
    struct stat st {};
    // lstat looks at the name itself, so a link is seen as a link and not as its target.
    if (::lstat(path.c_str(), &st) != 0) return true;  // nothing there (or nothing we can see)
    if (S_ISREG(st.st_mode)) return true;
    const char* kind = S_ISLNK(st.st_mode)                          ? "a link"
                       : S_ISDIR(st.st_mode)                        ? "a folder"
                       : S_ISFIFO(st.st_mode)                       ? "a pipe"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device node"
                                                                    : "not a plain file";
    if (error) *error = std::string("the name is taken by ") + kind + ", which is not replaced";
    return false;
}

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* error) {
    if (path.empty()) return Failed(error, "no file name", EINVAL);
    // The name may hold a plain file (replaced) or nothing; a link, a device node, a pipe or a
    // folder under it is refused, not replaced.
    if (!ReplaceableName(path, error)) return false;
    // Same folder, because rename cannot cross filesystems; the process id separates two processes
    // writing the same path.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failed(error, "cannot create the file", errno);
    size_t done = 0;
    // Holds the error apart from errno, which the later close and unlink may change.
    int code = 0;
    const char* step = nullptr;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so ENOSPC is reported for it.
            code = n < 0 ? errno : ENOSPC;
            step = "cannot write the file";
            break;
        }
        // A write may take only part: if 4096 of 10000 bytes go out, the next call sends 5904 from
        // offset 4096.
        done += static_cast<size_t>(n);
    }
    if (!step && ::fsync(fd) != 0) code = errno, step = "cannot flush the file to the disk";
    // Runs even after a failure so the descriptor is released, but does not replace an earlier
    // error.
    if (::close(fd) != 0 && !step) code = errno, step = "cannot close the file";
    if (!step && std::rename(temp.c_str(), path.c_str()) != 0) code = errno, step = "cannot rename the file";
    if (step) {
        ::unlink(temp.c_str());
        return Failed(error, step, code);
    }
    return true;
}

}  // namespace engine
