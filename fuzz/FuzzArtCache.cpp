// The art cache reader on any file where a sprite or a sound was kept, and the drawing that follows
// a read: the picture resampled from its rectangle.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FuzzTarget.h"
#include "shell/art/ArtCache.h"

namespace {

engine::Sprite Small() {
    auto t = engine::Texture::Create(6, 4, "made");
    engine::Sprite s(t, 100.0f);
    s.rect = {1, 1, 4, 2};
    s.border = {1, 0, 1, 0};
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        // In memory where there is a memory filesystem: every run writes and reads two files.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        const auto root = base / ("torello-fuzz-art-" + std::to_string(::getpid()));
        static const std::string made = root.string();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        ArtCache::Open(root.string(), "fuzz");
        return ArtCache::Folder();
    }();
    for (const char* name : {"/f.sprite", "/f.sound"}) {
        std::ofstream(folder + name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const engine::Sprite s = ArtCache::GetSprite("f", Small);
    if (s.texture) {
        const engine::RectInt r = s.Rect();
        (void)s.texture->Resampled(r, 5, 3);
        (void)s.WorldSize();
    }
    (void)ArtCache::GetSound("f",
                             [] { return engine::AudioClip::FromPcm("made", std::vector<int16_t>(8, 1)); });
    return 0;
}
