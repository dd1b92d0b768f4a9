#pragma once
// A folder the game cannot write to, on real files: for an ordinary user the folder's write bits
// are taken away; root writes through those, so root gets a small tmpfs mounted read-only on it.
// Where neither works the test is skipped (Ok() false, with the reason).

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/RunGame.h"

class ReadOnlyFolder {
  public:
    // Makes `path` (created first) read-only after `fill` has put its files in.
    template <class Fill>
    ReadOnlyFolder(const std::string& path, Fill fill) : path_(path) {
        std::filesystem::create_directories(path_);
        if (::geteuid() != 0) {
            fill();
            ok_ = ::chmod(path_.c_str(), 0555) == 0;
            if (!ok_) reason_ = "cannot take the write bits away";
            return;
        }
        if (std::system(("mount -t tmpfs -o size=1m tmpfs " + e2e::Quote(path_) + " 2>/dev/null").c_str()) !=
            0) {
            reason_ = "running as root without the right to mount a tmpfs";
            return;
        }
        mounted_ = true;
        fill();
        ok_ = std::system(("mount -o remount,ro " + e2e::Quote(path_) + " 2>/dev/null").c_str()) == 0;
        if (!ok_) reason_ = "cannot remount the tmpfs read-only";
    }
    ~ReadOnlyFolder() {
        if (mounted_) {
            (void)std::system(("umount " + e2e::Quote(path_) + " 2>/dev/null").c_str());
        } else {
            (void)::chmod(path_.c_str(), 0755);
        }
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Reason() const { return reason_; }

  private:
    std::string path_;
    bool mounted_ = false;
    bool ok_ = false;
    std::string reason_;
};
