/*
 * Checks the picture decoder by encoding small pictures in memory and decoding them again.
 * Lossless input is compared with the fixture's own pixel function, lossy input by size and
 * opacity, and refused input by a null result. Pixels are 32-bit values with alpha in the lowest
 * byte.
 */
#include "kestrel/util/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "PictureFixture.h"

using namespace torello::test;
using Quillon::Kestrel::Util::PictureDecoder;

namespace {

TEST(PictureDecoder, PngKeepsEveryPixelAndAlpha) {
    std::string error;
    auto picture = PictureDecoder::Decode(EncodePicture(PictureFormat::Png, 3, 2), &error);
    ASSERT_NE(picture, nullptr) << error;
    EXPECT_EQ(picture->width, 3);
    EXPECT_EQ(picture->height, 2);
    EXPECT_EQ(picture->PixelAt(0, 0), FixturePixel(0, 0));
    EXPECT_EQ(picture->PixelAt(2, 1), FixturePixel(2, 1));
    EXPECT_EQ(picture->PixelAt(1, 0) & 0xFF, 0x80u);  // half transparent survives
}

TEST(PictureDecoder, JpegDecodesToOpaquePixels) {
    std::string error;
    auto picture = PictureDecoder::Decode(EncodePicture(PictureFormat::Jpeg, 16, 8), &error);
    // Ends the test on a null picture, which the lines below would dereference.
    ASSERT_NE(picture, nullptr) << error;
    EXPECT_EQ(picture->width, 16);
    EXPECT_EQ(picture->height, 8);
    // JPEG is lossy and has no alpha, so just the opaque low byte is compared, not the colour.
    EXPECT_EQ(picture->PixelAt(5, 5) & 0xFF, 0xFFu);
}

TEST(PictureDecoder, OtherFormatsAndNoiseAreRefused) {
    // A real picture in another format, five bytes of text and an empty buffer: each must also
    // give an error text.
    for (const auto& bytes : {EncodePicture(PictureFormat::Bmp, 2, 2),
                              std::vector<uint8_t>{'n', 'o', 'i', 's', 'e'}, std::vector<uint8_t>{}}) {
        std::string error;
        EXPECT_EQ(PictureDecoder::Decode(bytes, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST(PictureDecoder, TruncatedPngIsRefused) {
    std::vector<uint8_t> bytes = EncodePicture(PictureFormat::Png, 32, 32);
    // Half the file goes, and with it the end chunk.
    bytes.resize(bytes.size() / 2);
    EXPECT_EQ(PictureDecoder::Decode(bytes), nullptr);
}

}  // namespace
