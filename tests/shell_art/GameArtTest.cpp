// The ring set can be told apart: ten colours far from each other, and ten marks of different
// shapes, so a player who cannot see the colours still reads the types.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shell/art/GameArt.h"
#include "support/InstalledArt.h"

namespace {

// The mark's pixels: the ring's middle, where the mark's ink differs from the ring's face.
std::vector<bool> MarkMask(const engine::Sprite& s) {
    // Returns one flag per pixel of a fixed window, 40 rows by 44 columns, so every mask has 1760
    // entries in the same row by row order and can be compared index by index. The face colour
    // comes from (40, 42), left of that window. A pixel is ink when its three channel differences
    // add up to more than 150: 60 in each channel gives 180 and counts, 50 in each gives exactly
    // 150 and does not.
    const engine::Texture& t = *s.texture;
    std::vector<bool> mask;
    const engine::Rgba8 face = t.GetPixel8(40, 42);
    for (int y = 22; y < 62; ++y)
        for (int x = 66; x < 110; ++x) {
            const engine::Rgba8 p = t.GetPixel8(x, y);
            const int d = std::abs(p.r - face.r) + std::abs(p.g - face.g) + std::abs(p.b - face.b);
            mask.push_back(d > 150);
        }
    return mask;
}

class GameArtTest : public ::testing::Test {
  protected:
    InstalledArt installedArt;
    // Members are initialised in declaration order, so installedArt is constructed before
    // Instance() is called.
    const GameArt& art = GameArt::Instance();
};

TEST_F(GameArtTest, TenColoursAreClearlyApart) {
    for (int a = 0; a < GameArt::kTorusKinds; ++a)
        for (int b = a + 1; b < GameArt::kTorusKinds; ++b) {
            const engine::Color x = art.TorusColor(a), y = art.TorusColor(b);
            const float d =
                std::sqrt((x.r - y.r) * (x.r - y.r) + (x.g - y.g) * (x.g - y.g) + (x.b - y.b) * (x.b - y.b));
            // Plain distance in RGB, checked once per unordered pair. Two colours 0.15 apart in
            // every channel are about 0.26 apart and pass; 0.14 in every channel gives about 0.24
            // and fails.
            EXPECT_GT(d, 0.25f) << a << " and " << b;
        }
    EXPECT_EQ(art.TorusColor(GameArt::kSpecialTorusId), engine::Color::White());
    EXPECT_EQ(art.TorusColor(-1), engine::Color::White());
}

TEST_F(GameArtTest, EveryTypeCarriesAMarkOfItsOwnShape) {
    std::vector<std::vector<bool>> masks;
    for (int i = 0; i < GameArt::kTorusKinds; ++i) masks.push_back(MarkMask(art.TorusImage(i)));
    for (int a = 0; a < GameArt::kTorusKinds; ++a) {
        int ink = 0;
        for (bool m : masks[static_cast<size_t>(a)]) ink += m;
        // Guards the comparison below: a blank image would otherwise differ from the marked ones
        // and seem to have its own shape.
        EXPECT_GT(ink, 120) << "type " << a << " shows no mark";
        for (int b = a + 1; b < GameArt::kTorusKinds; ++b) {
            int differ = 0;
            for (size_t k = 0; k < masks[0].size(); ++k)
                differ += masks[static_cast<size_t>(a)][k] != masks[static_cast<size_t>(b)][k];
            EXPECT_GT(differ, 60) << "types " << a << " and " << b << " have the same mark";
        }
    }
}

TEST_F(GameArtTest, LookupsFallBackToTheErrorPictures) {
    EXPECT_EQ(art.TorusImage(GameArt::kSpecialTorusId), art.SpecialTorus());
    // Ids just outside either end, 10 and -1, must give the error picture, while the special id
    // has a picture of its own.
    EXPECT_EQ(art.TorusImage(10), art.ErrorTorus());
    EXPECT_EQ(art.TorusImage(-1), art.ErrorTorus());
    EXPECT_EQ(art.ItemIcon(0), art.ItemIcon(99));
    // Shows that the fallback is not simply returned for every id, which the line above alone
    // would allow.
    EXPECT_FALSE(art.ItemIcon(1) == art.ItemIcon(0));
    EXPECT_EQ(art.GoldPile(7), art.GoldPile(3));
    EXPECT_FALSE(art.ToggleIcon(GameArt::Toggle::Music, true) ==
                 art.ToggleIcon(GameArt::Toggle::Music, false));
    // The sliced pictures keep their corners.
    EXPECT_TRUE(art.Panel().border.Any());
    EXPECT_TRUE(art.BucketGlass().border.Any());
    EXPECT_TRUE(art.MoverExtended().border.Any());
}

}  // namespace
