// Pictures found by fuzzing the decoders, and damage of the same kinds: each is refused with a
// reason, never a crash and never a hang (a hang here runs into the test's time limit).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "PictureFixture.h"
#include "kestrel/util/GifDecoder.h"
#include "kestrel/util/PictureDecoder.h"

using namespace torello::test;
using Quillon::Kestrel::Util::GifDecoder;
using Quillon::Kestrel::Util::PictureDecoder;

namespace {

std::vector<uint8_t> Hostile(const char* name) {
    auto bytes = ReadFile(std::string(TORELLO_TEST_DATA_DIR) + "/../fixtures/hostile/" + name);
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

TEST(HostileGif, AnErrorGiflibHasNoTextForIsRefusedWithAReason) {
    const std::vector<uint8_t> bytes = Hostile("gif-null-error-text.gif");
    ASSERT_EQ(bytes.size(), 23u);
    std::string error;
    EXPECT_FALSE(GifDecoder::Decode(bytes, &error).has_value());
    EXPECT_NE(error.find("GIF"), std::string::npos) << error;
}

TEST(HostilePng, ACutOffChromaticityChunkIsRefusedWithoutReachingTheDecoder) {
    const std::vector<uint8_t> bytes = Hostile("png-cut-chrm-hang.png");
    ASSERT_EQ(bytes.size(), 70u);
    std::string error;
    EXPECT_EQ(PictureDecoder::Decode(bytes, &error), nullptr);
    EXPECT_NE(error.find("past the end"), std::string::npos) << error;
}

void PutBigEndian(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v >> 24), b[at + 1] = static_cast<uint8_t>(v >> 16);
    b[at + 2] = static_cast<uint8_t>(v >> 8), b[at + 3] = static_cast<uint8_t>(v);
}

struct PngDamage {
    const char* name;
    void (*damage)(std::vector<uint8_t>&);
    const char* reason;
};

class DamagedPng : public ::testing::TestWithParam<PngDamage> {};

TEST_P(DamagedPng, IsRefusedWithItsReason) {
    std::vector<uint8_t> bytes = EncodePicture(PictureFormat::Png, 8, 8);
    ASSERT_NE(PictureDecoder::Decode(bytes), nullptr);
    GetParam().damage(bytes);
    std::string error;
    EXPECT_EQ(PictureDecoder::Decode(bytes, &error), nullptr);
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedPng,
    ::testing::Values(
        // A flipped byte inside the header's width: the chunk's checksum no longer matches.
        PngDamage{"FlippedHeaderByte", [](std::vector<uint8_t>& b) { b[18] ^= 0x40; }, "checksum"},
        // A huge side declared with a right checksum.
        PngDamage{"HugeSide",
                  [](std::vector<uint8_t>& b) {
                      PutBigEndian(b, 16, 100000);
                      uint32_t c = 0xFFFFFFFFu;
                      for (size_t i = 12; i < 12 + 17; ++i) {
                          c ^= b[i];
                          for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                      }
                      PutBigEndian(b, 29, c ^ 0xFFFFFFFFu);
                  },
                  "unsupported size"},
        PngDamage{"ChunkLengthPastTheEnd", [](std::vector<uint8_t>& b) { PutBigEndian(b, 8, 0x7FFFFFF0u); },
                  "past the end"},
        PngDamage{"NoEndChunk", [](std::vector<uint8_t>& b) { b.erase(b.end() - 12, b.end()); },
                  "cut short"}),
    [](const auto& info) { return std::string(info.param.name); });

// Found by the fuzz target: seven bytes of a PNG signature passed the format test and were read past.
TEST(HostilePng, ASignatureCutShortIsRefused) {
    const std::vector<uint8_t> bytes = ReadFile(
        std::string(TORELLO_TEST_DATA_DIR) + "/../../fuzz/regressions/picture/png-signature-cut-short.png");
    ASSERT_EQ(bytes.size(), 7u);
    std::string error;
    EXPECT_EQ(PictureDecoder::Decode(bytes, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(HostileJpeg, AHugeFrameIsRefusedBeforeDecoding) {
    std::vector<uint8_t> bytes = EncodePicture(PictureFormat::Jpeg, 8, 8);
    // The frame header's height and width (after FF C0, length, precision).
    for (size_t i = 2; i + 9 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = bytes[i + 6] = bytes[i + 7] = bytes[i + 8] = 0xFF;
            break;
        }
    }
    std::string error;
    EXPECT_EQ(PictureDecoder::Decode(bytes, &error), nullptr);
    EXPECT_NE(error.find("unsupported size"), std::string::npos) << error;
}

}  // namespace
