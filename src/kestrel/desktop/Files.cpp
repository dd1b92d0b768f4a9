/*
 * Finds the cloud folder through one process-wide text and reads or replaces whole files for the
 * desktop services. Reads go straight to the engine's size-limited reader. Writes pass through a
 * temporary file in a fixed order: write, flush, close, rename. A step that fails once the
 * temporary is open removes it and hands the reason back as text.
 */
#include "kestrel/desktop/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include "engine/io/AppIdentity.h"
#include "engine/io/Paths.h"

namespace Quillon::Kestrel::Desktop {
namespace {

std::string& ChosenFolder() {
    static std::string folder;
    return folder;
}

// Reads errno, so it has to run before the clean-up calls close and unlink, which may overwrite
// it.
std::string Reason(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

}  // namespace

std::string CloudFolder::Path() {
    if (!ChosenFolder().empty()) return ChosenFolder();
    // A variable that is set but empty counts as not set.
    if (const char* env = engine::AppEnv("CLOUD_DIR"); env && *env) return env;
    return engine::Paths::PersistentDataPath() + "/cloud";
}

void CloudFolder::Set(const std::string& dir) {
    ChosenFolder() = dir;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error, size_t maxBytes) {
    return engine::ReadRegularFile(path, maxBytes, error);
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    const std::filesystem::path target(path);
    std::error_code ec;
    // A folder that already exists is no error, so ec alone is tested and the returned bool is
    // ignored. A bare file name has no parent and skips this.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) {
        error = "cannot create the folder " + target.parent_path().string() + ": " + ec.message();
        return false;
    }
    // It sits in the target's own folder because rename cannot cross file systems; the process id
    // keeps two processes off one temporary.
    const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason("cannot write", temporary);
        return false;
    }
    size_t written = 0;
    // One write may take only part of the text: if 4096 of 10000 bytes are taken, the next turn
    // offers the remaining 5904 from offset 4096.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Reason("cannot write", temporary);
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    // Flushed before the rename, so that the final name does not come to stand for contents still
    // missing from the disk.
    if (::fsync(fd) != 0) {
        error = Reason("cannot flush", temporary);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = Reason("cannot close", temporary);
        ::unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = Reason("cannot replace", path);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace Quillon::Kestrel::Desktop
