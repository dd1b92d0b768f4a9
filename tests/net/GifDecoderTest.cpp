/*
 * Builds small GIF files in memory, decodes them and looks at single pixels. Colours come from a
 * table of four, where index 0 is black, 1 red, 2 green and 3 blue, so a pixel tells which frame
 * or rule produced it. Decoded frames are full pictures with earlier frames already drawn beneath,
 * and the tests on disposal, transparency and clipping rely on that. The last part feeds in input
 * that must be refused with a reason.
 */
#include "kestrel/util/GifDecoder.h"

#include <gtest/gtest.h>

#include "GifFixture.h"

using namespace torello::test;
using Quillon::Kestrel::Util::GifDecoder;
using Quillon::Kestrel::Util::GifImage;

namespace {

// On failure it reports the decoder's reason and returns an image without frames, so the frame
// count check in a test stops it before it indexes a frame.
GifImage DecodeOk(const GifFixture& fixture) {
    std::string error;
    auto image = GifDecoder::Decode(fixture.Encode(), &error);
    EXPECT_TRUE(image.has_value()) << error;
    return image ? *image : GifImage{};
}

TEST(GifDecoder, EveryFrameWithItsOwnDelay) {
    GifFixture gif{
        4, 3, FourColors(), {SolidFrame(4, 3, 1, 10), SolidFrame(4, 3, 2, 25), SolidFrame(4, 3, 3, 50)}};
    GifImage image = DecodeOk(gif);

    ASSERT_EQ(image.frames.size(), 3u);
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 3);
    EXPECT_EQ(image.loopCount, 0);
    EXPECT_FLOAT_EQ(image.frames[0].delay, 0.10f);
    EXPECT_FLOAT_EQ(image.frames[1].delay, 0.25f);
    EXPECT_FLOAT_EQ(image.frames[2].delay, 0.50f);
    const uint32_t expected[] = {kRed, kGreen, kBlue};
    for (size_t i = 0; i < 3; ++i) {
        const auto& p = *image.frames[i].picture;
        ASSERT_EQ(p.width, 4);
        ASSERT_EQ(p.height, 3);
        // Opposite corners are checked, so a frame filled only in part would be noticed.
        EXPECT_EQ(p.PixelAt(0, 0), expected[i]);
        EXPECT_EQ(p.PixelAt(3, 2), expected[i]);
    }
}

// Frame 0 paints the canvas red, frame 1 puts a blue 2x2 square at (1, 1) with the disposal under
// test, frame 2 a single green pixel at (0, 0). What frame 2 shows at (1, 1) is the disposal.
struct DisposalCase {
    int disposal;
    // The colour expected in the last frame where the square had been.
    uint32_t afterwards;
};

class GifDisposal : public ::testing::TestWithParam<DisposalCase> {};

TEST_P(GifDisposal, DecidesWhatTheNextFrameIsDrawnOver) {
    // The square covers (1, 1) to (2, 2), which is why both of those corners are checked later and
    // (3, 3) serves as the untouched pixel.
    GifFixtureFrame square = Patch(1, 1, 2, 2, {3, 3, 3, 3}, 20, GetParam().disposal);
    GifFixtureFrame dot = Patch(0, 0, 1, 1, {2}, 30);
    GifFixture gif{4, 4, FourColors(), {SolidFrame(4, 4, 1, 10), square, dot}};
    GifImage image = DecodeOk(gif);

    ASSERT_EQ(image.frames.size(), 3u);
    // A disposal applies only when the following frame is drawn, so the frame that carries it
    // still shows its blue square.
    EXPECT_EQ(image.frames[1].picture->PixelAt(1, 1), kBlue);
    EXPECT_EQ(image.frames[1].picture->PixelAt(0, 0), kRed);
    const auto& last = *image.frames[2].picture;
    EXPECT_EQ(last.PixelAt(0, 0), kGreen);
    EXPECT_EQ(last.PixelAt(1, 1), GetParam().afterwards);
    EXPECT_EQ(last.PixelAt(2, 2), GetParam().afterwards);
    EXPECT_EQ(last.PixelAt(3, 3), kRed);  // outside the square nothing changes
}

// The first two methods leave the square in place. Disposing to the background clears it to
// transparent, not to a colour of the table, and restoring the previous state brings back the red
// of frame 0.
INSTANTIATE_TEST_SUITE_P(Methods, GifDisposal,
                         ::testing::Values(DisposalCase{DISPOSAL_UNSPECIFIED, kBlue},
                                           DisposalCase{DISPOSE_DO_NOT, kBlue},
                                           DisposalCase{DISPOSE_BACKGROUND, kClear},
                                           DisposalCase{DISPOSE_PREVIOUS, kRed}));

// Two frames in a row ask to be undone. Frame 2 must show green at (0, 0), where frame 1 was blue,
// and the final frame must show green at (1, 0). Each restore goes back to the canvas of frame 0,
// the last one that was kept.
TEST(GifDecoder, RestorePreviousSkipsBackOverSeveralFrames) {
    GifFixtureFrame overlay1 = Patch(0, 0, 1, 1, {3}, 10, DISPOSE_PREVIOUS);
    GifFixtureFrame overlay2 = Patch(1, 0, 1, 1, {3}, 10, DISPOSE_PREVIOUS);
    GifFixtureFrame final = Patch(3, 3, 1, 1, {0}, 10);
    GifFixture gif{4, 4, FourColors(), {SolidFrame(4, 4, 2, 10), overlay1, overlay2, final}};
    GifImage image = DecodeOk(gif);

    ASSERT_EQ(image.frames.size(), 4u);
    EXPECT_EQ(image.frames[1].picture->PixelAt(0, 0), kBlue);
    EXPECT_EQ(image.frames[2].picture->PixelAt(0, 0), kGreen);
    EXPECT_EQ(image.frames[2].picture->PixelAt(1, 0), kBlue);
    EXPECT_EQ(image.frames[3].picture->PixelAt(1, 0), kGreen);
    EXPECT_EQ(image.frames[3].picture->PixelAt(3, 3), kBlack);
}

TEST(GifDecoder, TransparentPixelsShowWhatIsBeneath) {
    GifFixtureFrame holes = Patch(0, 0, 2, 1, {0, 3}, 10);
    // Index 0 now means see-through for this frame, so the left pixel keeps the red beneath it
    // instead of turning black.
    holes.transparent = 0;
    GifFixture gif{2, 1, FourColors(), {SolidFrame(2, 1, 1, 10), holes}};
    GifImage image = DecodeOk(gif);

    ASSERT_EQ(image.frames.size(), 2u);
    EXPECT_EQ(image.frames[1].picture->PixelAt(0, 0), kRed);
    EXPECT_EQ(image.frames[1].picture->PixelAt(1, 0), kBlue);
}

// The only frame covers just the right pixel. The left one was never painted and has to come out
// transparent, not black.
TEST(GifDecoder, FirstFrameStartsFromATransparentCanvas) {
    GifFixtureFrame small = Patch(1, 0, 1, 1, {1}, 10);
    GifFixture gif{2, 1, FourColors(), {small}};
    GifImage image = DecodeOk(gif);
    ASSERT_EQ(image.frames.size(), 1u);
    EXPECT_EQ(image.frames[0].picture->PixelAt(0, 0), kClear);
    EXPECT_EQ(image.frames[0].picture->PixelAt(1, 0), kRed);
}

// In an interlaced GIF ten rows are stored in the order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9. The decoder
// has to put them back, so that row y shows colour y % 4 again.
TEST(GifDecoder, InterlacedRowsLandInTheirPlace) {
    GifFixtureFrame f;
    f.width = 1;
    f.height = 10;
    f.interlace = true;
    for (int y = 0; y < 10; ++y) f.indices.push_back(static_cast<uint8_t>(y % 4));
    GifFixture gif{1, 10, FourColors(), {f}};
    GifImage image = DecodeOk(gif);

    ASSERT_EQ(image.frames.size(), 1u);
    const uint32_t byIndex[] = {kBlack, kRed, kGreen, kBlue};
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(image.frames[0].picture->PixelAt(0, y), byIndex[y % 4]) << "row " << y;
}

TEST(GifDecoder, LocalColourTableWinsOverTheGlobalOne) {
    GifFixtureFrame f = SolidFrame(1, 1, 1, 10);
    // Index 1 means red in the global table and (10, 20, 30) in this one. The expected pixel
    // 0x0A141EFF is those three values in hex, followed by full opacity in the lowest byte.
    f.localColors = {{9, 9, 9}, {10, 20, 30}};
    GifFixture gif{1, 1, FourColors(), {f}};
    GifImage image = DecodeOk(gif);
    ASSERT_EQ(image.frames.size(), 1u);
    EXPECT_EQ(image.frames[0].picture->PixelAt(0, 0), 0x0A141EFFu);
}

// Delays of 0 and 1 hundredth are raised to 0.1 s, while 2 hundredths is kept as 0.02 s, so the
// limit lies between 1 and 2.
TEST(GifDecoder, ShortDelaysShowForATenthOfASecond) {
    GifFixture gif{
        1, 1, FourColors(), {SolidFrame(1, 1, 1, 0), SolidFrame(1, 1, 2, 1), SolidFrame(1, 1, 3, 2)}};
    gif.loopCount = -1;
    GifImage image = DecodeOk(gif);
    ASSERT_EQ(image.frames.size(), 3u);
    EXPECT_FLOAT_EQ(image.frames[0].delay, 0.1f);
    EXPECT_FLOAT_EQ(image.frames[1].delay, 0.1f);
    EXPECT_FLOAT_EQ(image.frames[2].delay, 0.02f);
    EXPECT_EQ(image.loopCount, -1);
}

TEST(GifDecoder, LoopCountIsRead) {
    GifFixture gif{1, 1, FourColors(), {SolidFrame(1, 1, 1, 10)}};
    gif.loopCount = 3;
    EXPECT_EQ(DecodeOk(gif).loopCount, 3);
}

TEST(GifDecoder, FrameReachingPastTheCanvasIsClipped) {
    // The patch spans columns 2 to 5 and rows 1 to 2, but the canvas is 3 by 2. Only (2, 1) lies
    // inside both, and the rest must be dropped without spilling into neighbouring pixels or
    // widening the picture.
    GifFixtureFrame wide = Patch(2, 1, 4, 2, std::vector<uint8_t>(8, 3), 10);
    GifFixture gif{3, 2, FourColors(), {SolidFrame(3, 2, 1, 10), wide}};
    GifImage image = DecodeOk(gif);
    ASSERT_EQ(image.frames.size(), 2u);
    const auto& p = *image.frames[1].picture;
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.PixelAt(2, 1), kBlue);
    EXPECT_EQ(p.PixelAt(1, 1), kRed);
    EXPECT_EQ(p.PixelAt(2, 0), kRed);
}

TEST(GifDecoder, CutShortAfterAWholeFrameKeepsTheWholeFrames) {
    GifFixture gif{8, 8, FourColors(), {SolidFrame(8, 8, 1, 10), SolidFrame(8, 8, 2, 10)}};
    std::vector<uint8_t> bytes = gif.Encode();
    // Encoding the first frame alone measures how many bytes to keep before cutting into the
    // second.
    std::vector<uint8_t> oneFrame = GifFixture{8, 8, FourColors(), {SolidFrame(8, 8, 1, 10)}}.Encode();
    // Cut inside the second frame's pixel data: the first frame and part of the second remain.
    bytes.resize(oneFrame.size() + 8);

    auto image = GifDecoder::Decode(bytes);
    ASSERT_TRUE(image.has_value());
    // The incomplete frame is left out altogether, and the decode still counts as a success.
    ASSERT_EQ(image->frames.size(), 1u);
    EXPECT_EQ(image->frames[0].picture->PixelAt(7, 7), kRed);
}

// The name labels the test case. The reason is only a part of the expected message, so the rest of
// the wording is free to change.
struct BadGif {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
};

class UndecodableGif : public ::testing::TestWithParam<BadGif> {};

TEST_P(UndecodableGif, GivesNothingAndSaysWhy) {
    std::string error;
    EXPECT_FALSE(GifDecoder::Decode(GetParam().bytes, &error).has_value());
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// Keeps 25 bytes: 6 of header, 7 of screen descriptor and 4 colours of 3 bytes each. What remains
// begins as a valid GIF but holds no frame.
std::vector<uint8_t> HeaderOnly() {
    std::vector<uint8_t> b = GifFixture{4, 4, FourColors(), {SolidFrame(4, 4, 1, 10)}}.Encode();
    b.resize(13 + 12);  // header, screen descriptor, global table of four colours
    return b;
}

std::vector<uint8_t> HugeCanvas() {
    // A canvas of 65535 x 65535 declared in a few bytes.
    std::vector<uint8_t> b = GifFixture{4, 4, FourColors(), {SolidFrame(4, 4, 1, 10)}}.Encode();
    // These four bytes are the width and height, two bytes each. The declared canvas would have
    // about 4.3 billion pixels, some 17 GB at four bytes each, so the size has to be refused
    // before memory is set aside.
    b[6] = b[7] = b[8] = b[9] = 0xFF;
    return b;
}

// Each frame is a single pixel in the file but a whole canvas once decoded: 2048 x 2048 pixels at
// four bytes are 16 MiB, so 17 frames would need 272 MiB. A small file must not be able to demand
// that much.
std::vector<uint8_t> TooManyFrames() {
    GifFixture gif{2048, 2048, FourColors(), {}};
    for (int i = 0; i < 17; ++i) gif.frames.push_back(Patch(0, 0, 1, 1, {1}, 10));
    return gif.Encode();
}

// The signature cases fail on their first bytes, the others only after the header has been
// accepted. The function at the end turns each case's name into the test's name, so names must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Inputs, UndecodableGif,
    ::testing::Values(BadGif{"Empty", {}, "not a GIF"},
                      BadGif{"Text", {'h', 'e', 'l', 'l', 'o'}, "not a GIF"},
                      BadGif{"PngSignature", {0x89, 'P', 'N', 'G', 13, 10, 26, 10}, "not a GIF"},
                      BadGif{"NoFrames", HeaderOnly(), "GIF"},
                      BadGif{"HugeCanvas", HugeCanvas(), "unsupported size"},
                      BadGif{"TooManyFrames", TooManyFrames(), "too many frames"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
