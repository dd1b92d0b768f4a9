// Pictures and sounds the game drew once come back from the cache folder exactly as drawn; a
// damaged file is drawn again, never shown; old builds' folders do not pile up.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "shell/art/ArtCache.h"

namespace {

namespace fs = std::filesystem;
using engine::Sprite;

// Exercises the art cache on real files: a test passes a key and a drawing function, and the
// number of times that function runs tells whether the result was drawn or read back. Each test
// opens its own root folder under revision r1, whose files live in rev-r1. The cache is global
// state, so it is closed again before the folder is removed.
class ArtCacheTest : public ::testing::Test {
  protected:
    // Process id and test name keep parallel runs apart, and the removal clears what an aborted
    // run with the same id may have left.
    void SetUp() override {
        root = fs::temp_directory_path() / ("torello-artcache-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        ArtCache::Open(root.string(), "r1");
    }
    void TearDown() override {
        ArtCache::Close();
        fs::remove_all(root);
    }

    // A small picture with every field a sprite carries set away from its default.
    static Sprite Draw() {
        // Colour depends on both x and y, so a swapped axis or shifted row shows up. The largest
        // values, 180, 200 and 166, still fit a byte.
        auto t = engine::Texture::Create(7, 5, "tex-name");
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                t->SetPixel8(x, y,
                             {static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 50), 7,
                              static_cast<uint8_t>(x + y * 40)});
        t->SetOpaque(true);
        t->SetSmooth(false);
        Sprite s(t, 42.0f);
        // The rectangle covers only part of the 7 by 5 texture, so its size cannot be mistaken for
        // the texture's.
        s.rect = {1, 1, 5, 3};
        s.pivot = {0.25f, 0.75f};
        s.border = {1, 2, 3, 4};
        s.name = "sprite-name";
        return s;
    }

    fs::path root;
};

TEST_F(ArtCacheTest, ASecondRequestReadsBackTheSamePictureWithoutDrawing) {
    int draws = 0;
    auto make = [&] {
        ++draws;
        return Draw();
    };
    const Sprite first = ArtCache::GetSprite("game.sample", make);
    const Sprite again = ArtCache::GetSprite("game.sample", make);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(ArtCache::Stats().read, 1);
    ASSERT_TRUE(again.texture);
    // A different texture object shows that the second picture was rebuilt from the file, not
    // handed out again from memory.
    EXPECT_NE(again.texture, first.texture);
    EXPECT_EQ(again.rect, first.rect);
    EXPECT_EQ(again.pivot.x, 0.25f);
    EXPECT_EQ(again.pivot.y, 0.75f);
    EXPECT_EQ(again.pixelsPerUnit, 42.0f);
    EXPECT_EQ(again.border, first.border);
    EXPECT_EQ(again.name, "sprite-name");
    EXPECT_EQ(again.texture->name(), "tex-name");
    EXPECT_TRUE(again.texture->Opaque());
    EXPECT_FALSE(again.texture->Smooth());
    // Covers the whole texture, including pixels outside the sprite's rectangle.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(again.texture->GetPixel8(x, y), first.texture->GetPixel8(x, y)) << x << "," << y;
}

TEST_F(ArtCacheTest, DamagedFilesAreDrawnAgainAndRewritten) {
    ArtCache::GetSprite("cut", Draw);
    ArtCache::GetSprite("junk", Draw);
    ArtCache::GetSprite("long", Draw);
    const fs::path folder = ArtCache::Folder();
    // Three kinds of damage: a file 3 bytes short, one with foreign content, and one with a
    // complete picture followed by extra bytes. The last is refused too, so the length must match
    // exactly.
    fs::resize_file(folder / "cut.sprite", fs::file_size(folder / "cut.sprite") - 3);
    std::ofstream(folder / "junk.sprite", std::ios::binary) << "not a picture at all, only some words";
    std::ofstream(folder / "long.sprite", std::ios::binary | std::ios::app) << "tail";
    for (const char* key : {"cut", "junk", "long"}) {
        int draws = 0;
        const Sprite s = ArtCache::GetSprite(key, [&] {
            ++draws;
            return Draw();
        });
        EXPECT_EQ(draws, 1) << key;
        EXPECT_EQ(s.texture->GetPixel8(6, 4), Draw().texture->GetPixel8(6, 4)) << key;
    }
    EXPECT_EQ(ArtCache::Stats().damaged, 3);
    // Rewritten whole: the next start reads them.
    for (const char* key : {"cut", "junk", "long"}) ArtCache::GetSprite(key, [] { return Sprite(); });
    EXPECT_EQ(ArtCache::Stats().read, 3);
}

TEST_F(ArtCacheTest, KeysThatCouldLeaveTheFolderAreDrawnAndNeverWritten) {
    // Path separators, an empty name, a leading dot and a semicolon are all refused as file names.
    // Each key is asked for twice, and two draws show that nothing was kept.
    for (const char* key : {"../escape", "a/b", "", ".hidden", "semi;colon"}) {
        int draws = 0;
        ArtCache::GetSprite(key, [&] {
            ++draws;
            return Draw();
        });
        ArtCache::GetSprite(key, [&] {
            ++draws;
            return Draw();
        });
        EXPECT_EQ(draws, 2) << key;
    }
    // From the revision folder, "../escape" would land here, one level up.
    EXPECT_FALSE(fs::exists(root / "escape.sprite"));
    EXPECT_TRUE(fs::is_empty(ArtCache::Folder()));
}

TEST_F(ArtCacheTest, ClosedCacheDrawsEverythingAndWritesNothing) {
    ArtCache::Close();
    int draws = 0;
    for (int i = 0; i < 2; ++i)
        ArtCache::GetSprite("game.sample", [&] {
            ++draws;
            return Draw();
        });
    EXPECT_EQ(draws, 2);
    // The folder exists because SetUp opened the cache before it was closed here.
    EXPECT_TRUE(fs::is_empty(root / "rev-r1"));
}

TEST_F(ArtCacheTest, SoundsComeBackSampleForSample) {
    std::vector<float> wave;
    for (int i = 0; i < 999; ++i) wave.push_back(std::sin(i * 0.05f) * 0.8f);
    int makes = 0;
    auto make = [&] {
        ++makes;
        return engine::AudioClip::FromMono("hum", wave);
    };
    const auto first = ArtCache::GetSound("sound.hum", make);
    const auto again = ArtCache::GetSound("sound.hum", make);
    EXPECT_EQ(makes, 1);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->name(), "hum");
    // Compared with the first clip rather than the input wave, so any conversion made when
    // building a clip affects both sides equally.
    EXPECT_EQ(again->pcm(), first->pcm());
}

TEST_F(ArtCacheTest, OnlyTheNewestBuildFoldersStay) {
    for (const char* rev : {"r2", "r3", "r4", "r5"}) {
        // The pause gives the folders different times, since their age decides which ones stay.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        ArtCache::Open(root.string(), rev);
        ArtCache::GetSprite("x", Draw);
    }
    std::ofstream(root / "keep-me.txt") << "not ours";
    // Of the five revisions three remain: r3, r5 and r4. The plain file in the root is not a build
    // folder and is left alone.
    ArtCache::Open(root.string(), "r3");  // going back to a kept build makes it the newest again
    EXPECT_TRUE(fs::exists(root / "rev-r3" / "x.sprite"));
    EXPECT_TRUE(fs::exists(root / "rev-r5"));
    EXPECT_TRUE(fs::exists(root / "rev-r4"));
    EXPECT_FALSE(fs::exists(root / "rev-r2"));
    EXPECT_FALSE(fs::exists(root / "rev-r1"));
    EXPECT_TRUE(fs::exists(root / "keep-me.txt"));
}

TEST_F(ArtCacheTest, AFailedWriteStillGivesThePictureAndStopsFurtherWrites) {
    // A directory where the temporary file must go makes the write fail, whoever runs the test.
    const fs::path folder = ArtCache::Folder();
    // The name follows the cache's own temporary name, process id included, so the two must change
    // together.
    fs::create_directory(folder / ("game.a.sprite.tmp" + std::to_string(::getpid())));
    const Sprite a = ArtCache::GetSprite("game.a", Draw);
    const Sprite b = ArtCache::GetSprite("game.b", Draw);
    EXPECT_TRUE(a.texture && b.texture);
    EXPECT_FALSE(fs::exists(folder / "game.a.sprite"));
    EXPECT_FALSE(fs::exists(folder / "game.b.sprite")) << "after one failure nothing more is written";
    // Both pictures were still drawn and returned; a failed write costs only the stored copy.
    EXPECT_EQ(ArtCache::Stats().drawn, 2);
}

TEST(ArtCacheRevision, TheRunningProgramHasAUsableRevision) {
    const std::string rev = ArtCache::BuildRevision();
    EXPECT_FALSE(rev.empty());
    // The revision becomes part of a folder name, where a slash would split the path.
    EXPECT_EQ(rev.find('/'), std::string::npos);
}

}  // namespace
