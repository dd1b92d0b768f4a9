// Pictures and sounds the game drew once come back from the cache folder exactly as drawn; a
// damaged file is drawn again, never shown; old builds' folders do not pile up.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/Log.h"
#include "shell/art/ArtCache.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Sprite;

// ArtCache is used through static calls and keeps its open folder between them, so each test opens
// it on a fresh temporary folder with revision "r1" and closes it afterwards. Otherwise one test's
// folder and counts could reach the next. The files land in root/rev-r1.
class ArtCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::path(folder_.Path()) / "artcache";  // not there yet, as on a first start
        ArtCache::Open(root.string(), "r1");
    }
    void TearDown() override { ArtCache::Close(); }

    // A small picture with every field a sprite carries set away from its default.
    static Sprite Draw() {
        // Width and height differ, so swapped axes would show, and the colour depends on both x
        // and y, so a shifted row or column would too. The largest values, 180, 200 and 166, fit
        // in a byte.
        auto t = engine::Texture::Create(7, 5, "tex-name");
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                t->SetPixel8(x, y,
                             {static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 50), 7,
                              static_cast<uint8_t>(x + y * 40)});
        t->SetOpaque(true);
        t->SetSmooth(false);
        Sprite s(t, 42.0f);
        // The rect lies inside the 7 by 5 texture with a margin on each side: x runs from 1 to 6
        // and y from 1 to 4.
        s.rect = {1, 1, 5, 3};
        s.pivot = {0.25f, 0.75f};
        s.border = {1, 2, 3, 4};
        // This name has 11 characters and the texture's has 8. kPixels in the damage test adds
        // both lengths to find the first pixel, so a rename here must be carried over there.
        s.name = "sprite-name";
        return s;
    }

    testsupport::TempDir folder_;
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
    // A different texture object shows that the second picture was built from the file and is not
    // the first one handed out again.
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
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(again.texture->GetPixel8(x, y), first.texture->GetPixel8(x, y)) << x << "," << y;
}

TEST_F(ArtCacheTest, DamagedFilesAreDrawnAgainAndRewritten) {
    // Three whole files are written first, then each is damaged in its own way: one loses its last
    // 3 bytes, one is replaced by text, and one gets 4 extra bytes after a valid picture. The last
    // shows that a file which is too long is refused as well.
    ArtCache::GetSprite("cut", Draw);
    ArtCache::GetSprite("junk", Draw);
    ArtCache::GetSprite("long", Draw);
    const fs::path folder = ArtCache::Folder();
    fs::resize_file(folder / "cut.sprite", fs::file_size(folder / "cut.sprite") - 3);
    std::ofstream(folder / "junk.sprite", std::ios::binary) << "not a picture at all, only some words";
    std::ofstream(folder / "long.sprite", std::ios::binary | std::ios::app) << "tail";
    for (const char* key : {"cut", "junk", "long"}) {
        int draws = 0;
        const Sprite s = ArtCache::GetSprite(key, [&] {
            ++draws;
            return Draw();
        });
        // One draw per key means the damaged file was not used.
        EXPECT_EQ(draws, 1) << key;
        EXPECT_EQ(s.texture->GetPixel8(6, 4), Draw().texture->GetPixel8(6, 4)) << key;
    }
    EXPECT_EQ(ArtCache::Stats().damaged, 3);
    // Rewritten whole: the next start reads them.
    for (const char* key : {"cut", "junk", "long"}) ArtCache::GetSprite(key, [] { return Sprite(); });
    // The callback would hand back an empty sprite, and the count of 3 shows that it was not
    // needed. The three refused files above did not count as read.
    EXPECT_EQ(ArtCache::Stats().read, 3);
}

// Damage inside the file that keeps its length: header fields out of range against the picture, a
// flipped pixel byte. Each is refused (drawn again, counted damaged, rewritten), never drawn from.
TEST_F(ArtCacheTest, FieldsOutOfRangeAndFlippedPixelsAreRefused) {
    // One case of damage: bytes are written over the file at offset, and the file keeps its
    // length, so a check of the size alone cannot notice it.
    struct Damage {
        const char* what;
        size_t offset;  // into the file: header layout, then the names, then the pixel rows
        std::vector<uint8_t> bytes;
    };
    // The value's bytes are copied in the machine's own order, the order the header fields are
    // expected in.
    auto i32 = [](int32_t v) {
        std::vector<uint8_t> b(4);
        std::memcpy(b.data(), &v, 4);
        return b;
    };
    auto f32 = [](float v) {
        std::vector<uint8_t> b(4);
        std::memcpy(b.data(), &v, 4);
        return b;
    };
    // Byte offsets into the file. The rect is four 4-byte integers from 16, the pivot two floats
    // from 32, pixels per unit one float at 40 and the border four floats from 44. The names start
    // at 80, so the pixels start at 80 + 11 + 8 = 99. A change to the file's layout must be
    // followed here, or the cases damage other fields than they name.
    constexpr size_t kRect = 16, kPivot = 32, kPpu = 40, kBorder = 44, kPixels = 80 + 11 + 8;
    // In a rect, + 4 is y and + 8 is the width. Moving x to 5 leaves the width at 5, so the rect
    // would end at 10 in a texture 7 wide, although each number is in range by itself. The flipped
    // pixel breaks no range at all and can be found only by checking the picture's content.
    const std::vector<Damage> damages = {
        {"rect wider than the texture", kRect + 8, i32(4000)},
        {"rect reaching past the right edge", kRect, i32(5)},
        {"negative rect origin", kRect + 4, i32(-3)},
        {"negative rect width", kRect + 8, i32(-5)},
        {"border of 1e30", kBorder, f32(1e30f)},
        {"border not a number", kBorder + 12, f32(std::numeric_limits<float>::quiet_NaN())},
        {"pivot infinite", kPivot, f32(std::numeric_limits<float>::infinity())},
        {"no pixels per unit", kPpu, f32(0.0f)},
        {"a flipped pixel byte", kPixels + 17, {0xFF}},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        ArtCache::GetSprite("damaged", Draw);
        const fs::path file = fs::path(ArtCache::Folder()) / "damaged.sprite";
        {
            // Opening for both reading and writing keeps the old content; opening for output alone
            // would empty the file.
            std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
            f.seekp(static_cast<std::streamoff>(d.offset));
            std::vector<uint8_t> bytes = d.bytes;
            // The byte in the table is just a placeholder for this case. The file's own byte with
            // its lowest bit turned, such as 200 becoming 201, is sure to differ from what was
            // there, which a fixed value is not.
            if (d.what == std::string("a flipped pixel byte")) {
                f.seekg(static_cast<std::streamoff>(d.offset));
                bytes[0] = static_cast<uint8_t>(f.get() ^ 0x01);
                // Reading moved the position on by one, and a file stream needs a seek between a
                // read and a write.
                f.seekp(static_cast<std::streamoff>(d.offset));
            }
            f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        // The count runs on through the loop, so each case compares it with its own starting
        // value.
        const int damagedBefore = ArtCache::Stats().damaged;
        int draws = 0;
        const Sprite s = ArtCache::GetSprite("damaged", [&] {
            ++draws;
            return Draw();
        });
        EXPECT_EQ(draws, 1);
        EXPECT_EQ(ArtCache::Stats().damaged, damagedBefore + 1);
        EXPECT_EQ(s.rect, Draw().rect);
        // Rewritten whole: read back without drawing.
        const Sprite again = ArtCache::GetSprite("damaged", [] { return Sprite(); });
        ASSERT_TRUE(again.texture);
        EXPECT_EQ(again.border, Draw().border);
        // The next case then starts from a newly drawn file.
        fs::remove(file);
    }
}

TEST_F(ArtCacheTest, AFlippedSampleIsRefused) {
    std::vector<float> wave(500, 0.25f);
    auto make = [&] { return engine::AudioClip::FromMono("hum", wave); };
    ArtCache::GetSound("sound.flip", make);
    const fs::path file = fs::path(ArtCache::Folder()) / "sound.flip.sound";
    {
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        // Turns one bit of the seventh byte from the end, among the last samples. The length stays
        // the same, so the content has to be checked.
        f.seekg(-7, std::ios::end);
        const char c = static_cast<char>(f.get() ^ 0x10);
        f.seekp(-7, std::ios::end);
        f.put(c);
    }
    int makes = 0;
    const auto clip = ArtCache::GetSound("sound.flip", [&] {
        ++makes;
        return make();
    });
    EXPECT_EQ(makes, 1);
    EXPECT_EQ(ArtCache::Stats().damaged, 1);
    // The expected clip comes straight from make, past the cache and without touching the count.
    EXPECT_EQ(clip->pcm(), make()->pcm());
}

TEST_F(ArtCacheTest, KeysThatCouldLeaveTheFolderAreDrawnAndNeverWritten) {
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
        // Both requests draw: the picture is still given, but nothing is kept for the second one.
        EXPECT_EQ(draws, 2) << key;
    }
    // From root/rev-r1 the key "../escape" would lead to this place in root.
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
    // The folder was made when SetUp opened the cache; is_empty would throw if it were not there.
    // Its path is spelled out because the cache is closed.
    EXPECT_TRUE(fs::is_empty(root / "rev-r1"));
}

TEST_F(ArtCacheTest, SoundsComeBackSampleForSample) {
    std::vector<float> wave;
    // The factor 0.8 keeps the wave inside the range from -1 to 1, so no sample is clipped.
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
    // The samples are compared for equality without a tolerance, so storing them must lose
    // nothing.
    EXPECT_EQ(again->pcm(), first->pcm());
}

// A tune is made only when first heard: its length is known at once, the samples and the file come
// with the first read of them, and a later start reads the file back, checked, with the samples
// again only when asked for. A file damaged after that check is made again when heard.
TEST_F(ArtCacheTest, LongSoundsAreMadeAndReadOnlyWhenFirstHeard) {
    std::vector<float> wave;
    for (int i = 0; i < 3 * engine::AudioClip::kSampleRate; ++i) wave.push_back(std::sin(i * 0.01f) * 0.5f);
    int makes = 0;
    auto make = [&] {
        ++makes;
        return engine::AudioClip::FromMono("tune", wave);
    };
    const fs::path file = fs::path(ArtCache::Folder()) / "sound.tune.sound";
    // The name and the number of samples are passed in beside make, so that name() and length()
    // can answer while no samples exist.
    const auto first = ArtCache::GetLongSound("sound.tune", "tune", wave.size(), make);
    EXPECT_EQ(makes, 0);
    EXPECT_FALSE(first->Ready());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(first->name(), "tune");
    EXPECT_NEAR(first->length(), 3.0f, 1e-4f);
    // This first call to pcm() runs make and writes the file.
    const std::vector<int16_t> samples = first->pcm();
    EXPECT_EQ(makes, 1);
    EXPECT_EQ(samples, make()->pcm());
    // The comparison above called make once more, so the count starts again from zero.
    makes = 0;
    ASSERT_TRUE(fs::exists(file));

    const auto again = ArtCache::GetLongSound("sound.tune", "tune", wave.size(), make);
    EXPECT_FALSE(again->Ready());
    EXPECT_EQ(again->frames(), wave.size());
    EXPECT_EQ(again->pcm(), samples);
    EXPECT_EQ(makes, 0);

    // Taken while the file is still whole, so it passes the check made here; the damage below
    // comes between that check and the first read of the samples.
    const auto checked = ArtCache::GetLongSound("sound.tune", "tune", wave.size(), make);
    {
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(-5, std::ios::end);
        f.put('\x7f');
    }
    engine::LogCapture log;
    EXPECT_EQ(checked->pcm(), samples);
    EXPECT_EQ(makes, 1);
    EXPECT_EQ(log.Count("damaged after it was checked"), 1);
    // Making the tune again also rewrote the file, so a new request reads it and the count stays
    // at 1.
    EXPECT_EQ(ArtCache::GetLongSound("sound.tune", "tune", wave.size(), make)->pcm(), samples);
    EXPECT_EQ(makes, 1);
}

TEST_F(ArtCacheTest, OnlyTheNewestBuildFoldersStay) {
    for (const char* rev : {"r2", "r3", "r4", "r5"}) {
        // The pause gives the folders different times, so that their order by age is clear.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        ArtCache::Open(root.string(), rev);
        ArtCache::GetSprite("x", Draw);
    }
    std::ofstream(root / "keep-me.txt") << "not ours";
    ArtCache::Open(root.string(), "r3");  // going back to a kept build makes it the newest again
    // Three folders stay: r3, which was just opened again, then r5 and r4. The picture inside r3
    // shows that the folder was kept and not removed and made anew.
    EXPECT_TRUE(fs::exists(root / "rev-r3" / "x.sprite"));
    EXPECT_TRUE(fs::exists(root / "rev-r5"));
    EXPECT_TRUE(fs::exists(root / "rev-r4"));
    EXPECT_FALSE(fs::exists(root / "rev-r2"));
    EXPECT_FALSE(fs::exists(root / "rev-r1"));
    // Clearing out old builds leaves alone what is not a build folder.
    EXPECT_TRUE(fs::exists(root / "keep-me.txt"));
}

TEST_F(ArtCacheTest, AFailedWriteStillGivesThePictureAndStopsFurtherWrites) {
    // A directory where the temporary file must go makes the write fail, whoever runs the test.
    const fs::path folder = ArtCache::Folder();
    // The name has to match the cache's own temporary name, which is the file name, ".tmp" and the
    // process number. If that scheme changes, the write succeeds and this test no longer exercises
    // a failure.
    fs::create_directory(folder / ("game.a.sprite.tmp" + std::to_string(::getpid())));
    const Sprite a = ArtCache::GetSprite("game.a", Draw);
    const Sprite b = ArtCache::GetSprite("game.b", Draw);
    EXPECT_TRUE(a.texture && b.texture);
    EXPECT_FALSE(fs::exists(folder / "game.a.sprite"));
    EXPECT_FALSE(fs::exists(folder / "game.b.sprite")) << "after one failure nothing more is written";
    // Both pictures count as drawn, whether or not they could be stored.
    EXPECT_EQ(ArtCache::Stats().drawn, 2);
}

TEST(ArtCacheRevision, TheRunningProgramHasAUsableRevision) {
    const std::string rev = ArtCache::BuildRevision();
    EXPECT_FALSE(rev.empty());
    // The revision becomes part of a folder name, as in rev-r1, and a slash would split it into
    // two folders.
    EXPECT_EQ(rev.find('/'), std::string::npos);
}

}  // namespace
