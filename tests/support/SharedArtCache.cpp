// Painting the game's pictures and sounds costs over a second of a sanitized core, and CTest runs
// every test in a process of its own. Every test program therefore keeps what it painted in one
// cache folder of the build tree (one per program, one revision per build of it), so a program
// paints its art once and its other tests read the pixels back, as the game does between starts.
// A test that opens the cache elsewhere or closes it still may: it simply stops using this one.
//
// CTest runs SharedArtCache.PaintTheGameArt of each such program first, on its own: it installs the
// game's pictures and sounds as a test does (support/InstalledArt.h), which paints them into the
// folder, so that the tests that then start side by side read them instead of all painting the
// same pictures at once.

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "shell/art/ArtCache.h"
#include "support/InstalledArt.h"

namespace {

class SharedArtCache : public ::testing::Environment {
  public:
    void SetUp() override {
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) return;
        const std::filesystem::path root =
            std::filesystem::path(TORELLO_BIN_DIR) / "test-art" / exe.filename();
        ArtCache::Open(root.string(), ArtCache::BuildRevision());
    }
    void TearDown() override { ArtCache::Close(); }
};

const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new SharedArtCache);

}  // namespace

TEST(SharedArtCache, PaintTheGameArt) {
    const InstalledArt art;
    EXPECT_TRUE(ArtCache::IsOpen());
}
