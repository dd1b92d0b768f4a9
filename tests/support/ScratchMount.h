#pragma once
// A small filesystem of its own for a test (a tmpfs mounted on a fresh folder): filled to the last
// byte to play a full disk, or remounted read-only. Mounting needs root and a kernel that lets this
// process mount; where it may not, Ready() is false with the reason and the test skips.
//
//   testsupport::ScratchMount disk(64 * 1024);
//   if (!disk.Ready()) GTEST_SKIP() << disk.Why();
//   disk.Fill();   // every further write fails with ENOSPC

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

class ScratchMount {
  public:
    explicit ScratchMount(size_t bytes) {
        std::string pattern = (std::filesystem::temp_directory_path() / "torello-mount-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            why_ = "no temporary folder";
            return;
        }
        path_ = pattern;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~ScratchMount() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool Ready() const { return mounted_; }
    const std::string& Why() const { return why_; }
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Writes a filler file until the filesystem takes no more bytes.
    void Fill() const {
        std::ofstream out(path_ + "/filler", std::ios::binary);
        const std::vector<char> block(4096, 'x');
        for (int i = 0; i < 1 << 16 && out; ++i)
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        out.close();
        std::ofstream last(path_ + "/filler-tail", std::ios::binary);
        for (int i = 0; i < 4096 && last; ++i) last.put('x');
    }
    // Makes the filesystem read-only (whoever writes, root included).
    bool MakeReadOnly() {
        if (::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            why_ = std::string("cannot remount read-only: ") + std::strerror(errno);
            return false;
        }
        return true;
    }

  private:
    std::string path_;
    std::string why_;
    bool mounted_ = false;
};

}  // namespace testsupport
