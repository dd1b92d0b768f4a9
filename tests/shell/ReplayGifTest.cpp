// Share as GIF: a watched game's last seconds as an animated GIF that giflib and another decoder
// (ImageMagick's identify, when installed) read back with every frame at the size written.

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../support/TempDir.h"
#include "shell/replay/ReplayGif.h"

namespace {

// Buckets 0, 1, 3 and 4 are the same in each frame, while bucket 2 holds i % 9 rings: frame 8 has
// eight, frame 9 none. moverColumn is i % 5, so it differs between neighbouring frames. That
// leaves the writer a small change to record at each step while most of the board stands still.
std::vector<ReplayGifFrame> Frames(int count) {
    std::vector<ReplayGifFrame> frames;
    for (int i = 0; i < count; ++i) {
        ReplayGifFrame f;
        f.board.buckets = {{0, 1, 2}, {1}, {}, {3, 3}, {2}};
        for (int r = 0; r < i % 9; ++r) f.board.buckets[2].push_back(r % 4);
        if (i % 3 == 0) f.board.mover = {1, 2};
        f.moverColumn = i % 5;
        frames.push_back(f);
    }
    return frames;
}

}  // namespace

TEST(ReplayGif, TheFramesReadBackAtTheirSizeAndStayWithinTwoMegabytes) {
    testsupport::TempDir dir;
    const std::string path = dir / "share.gif";
    ReplayGifLook look;
    look.ringColors = {
        {0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.4f, 0.95f, 1}, {1.0f, 0.85f, 0.1f, 1}, {0.2f, 0.8f, 0.3f, 1}};
    std::string error;
    ASSERT_TRUE(WriteReplayGif(path, Frames(150), look, &error)) << error;
    // 2u << 20 is 2,097,152 bytes, here the limit for 150 frames.
    EXPECT_LT(std::filesystem::file_size(path), 2u << 20);

    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    ASSERT_NE(gif, nullptr) << GifErrorString(code);
    // DGifOpenFileName reads just the start of the file. ImageCount and SavedImages can be checked
    // once DGifSlurp has read the rest, hence the assertion.
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->ImageCount, 150);
    EXPECT_EQ(gif->SWidth, 180);
    EXPECT_EQ(gif->SHeight, 320);
    EXPECT_GT(gif->SHeight, gif->SWidth) << "portrait";
    // The first frame is whole; the later ones only what changed, inside the screen.
    EXPECT_EQ(gif->SavedImages[0].ImageDesc.Width, 180);
    int partial = 0;
    for (int i = 1; i < gif->ImageCount; ++i) {
        const GifImageDesc& d = gif->SavedImages[i].ImageDesc;
        EXPECT_LE(d.Left + d.Width, 180);
        EXPECT_LE(d.Top + d.Height, 320);
        partial += d.Width * d.Height < 180 * 320 ? 1 : 0;
    }
    // At least 101 of the 149 later frames must be smaller than the 57,600 pixels of the screen,
    // so up to 48 may still be whole.
    EXPECT_GT(partial, 100);
    DGifCloseFile(gif, &code);

    if (std::system("command -v identify >/dev/null 2>&1") == 0) {
        // identify prints the format once per frame, so head keeps one of the repeated lines.
        const std::string cmd = "identify -format '%n %W %H\\n' '" + path + "' | head -1";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        char line[128] = {};
        ASSERT_NE(std::fgets(line, sizeof line, p), nullptr);
        pclose(p);
        EXPECT_EQ(std::string(line), "150 180 320\n");
    }

    // An empty frame list and a folder that does not exist are both reported by the return value.
    EXPECT_FALSE(WriteReplayGif(dir / "none.gif", {}, look, &error));
    EXPECT_FALSE(WriteReplayGif(dir / "no/such/folder/x.gif", Frames(2), look, &error));
}
