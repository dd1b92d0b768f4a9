// The ring palette keeps the colours a level uses apart for every player: the first six colours
// (the most any level's first board asks for) stay at least kMinDistance apart in CIE76 under
// normal vision and under simulated protanopia and deuteranopia, and so does every shorter prefix
// a level starts with. The board, the tutorial and the result card draw the same colours.

#include <gtest/gtest.h>

#include <string>

#include "shell/art/ResultArt.h"
#include "shell/art/RingPalette.h"

namespace {

using RingPalette::Vision;

// Two colours closer than this in CIE76 are hard to tell apart at a glance on a small ring.
constexpr float kMinDistance = 30.0f;

const char* Name(Vision v) {
    return v == Vision::Normal ? "normal" : v == Vision::Protanopia ? "protanopia" : "deuteranopia";
}

TEST(RingPaletteTest, TheFirstSixColoursStayApartForEveryVision) {
    for (Vision v : {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia}) {
        for (int i = 0; i < 6; ++i) {
            for (int j = i + 1; j < 6; ++j) {
                const float d = RingPalette::DeltaE76(
                    RingPalette::ToLab(RingPalette::Simulate(RingPalette::Color(i), v)),
                    RingPalette::ToLab(RingPalette::Simulate(RingPalette::Color(j), v)));
                EXPECT_GE(d, kMinDistance) << "types " << i << " and " << j << " under " << Name(v);
            }
        }
    }
}

// The old order (red, orange, yellow first) fails the same measure, so the measure tells.
TEST(RingPaletteTest, RedOrangeAndYellowTogetherWouldFailTheMeasure) {
    const engine::Color red{0.91f, 0.22f, 0.23f, 1}, orange{1.0f, 0.55f, 0.10f, 1};
    const float d =
        RingPalette::DeltaE76(RingPalette::ToLab(RingPalette::Simulate(red, Vision::Deuteranopia)),
                              RingPalette::ToLab(RingPalette::Simulate(orange, Vision::Deuteranopia)));
    EXPECT_LT(d, kMinDistance);
}

// Known values: white, black and sRGB red in L*a*b*, and a grey looks the same to every vision.
TEST(RingPaletteTest, TheColourScienceMatchesKnownValues) {
    const RingPalette::Lab white = RingPalette::ToLab({1, 1, 1, 1});
    EXPECT_NEAR(white.L, 100.0f, 0.1f);
    EXPECT_NEAR(white.a, 0.0f, 0.1f);
    EXPECT_NEAR(white.b, 0.0f, 0.1f);
    EXPECT_NEAR(RingPalette::ToLab({0, 0, 0, 1}).L, 0.0f, 0.1f);
    const RingPalette::Lab red = RingPalette::ToLab({1, 0, 0, 1});
    EXPECT_NEAR(red.L, 53.24f, 0.2f);
    EXPECT_NEAR(red.a, 80.09f, 0.3f);
    EXPECT_NEAR(red.b, 67.20f, 0.3f);
    for (Vision v : {Vision::Protanopia, Vision::Deuteranopia}) {
        const engine::Color g = RingPalette::Simulate({0.5f, 0.5f, 0.5f, 1}, v);
        EXPECT_NEAR(g.r, 0.5f, 0.01f) << Name(v);
        EXPECT_NEAR(g.g, 0.5f, 0.01f) << Name(v);
        EXPECT_NEAR(g.b, 0.5f, 0.01f) << Name(v);
    }
    // Red and green, far apart to normal eyes, come much closer to a deuteranope.
    const auto dist = [](engine::Color a, engine::Color b, Vision v) {
        return RingPalette::DeltaE76(RingPalette::ToLab(RingPalette::Simulate(a, v)),
                                     RingPalette::ToLab(RingPalette::Simulate(b, v)));
    };
    const engine::Color r{0.8f, 0.2f, 0.2f, 1}, gr{0.3f, 0.6f, 0.2f, 1};
    EXPECT_LT(dist(r, gr, Vision::Deuteranopia), dist(r, gr, Vision::Normal) * 0.5f);
}

TEST(RingPaletteTest, TheTutorialAndResultRingsUseTheBoardColours) {
    for (int i = 0; i < RingPalette::kKinds; ++i) {
        const engine::Color a = ResultArt::RingColor(i), b = RingPalette::Color(i);
        EXPECT_FLOAT_EQ(a.r, b.r) << i;
        EXPECT_FLOAT_EQ(a.g, b.g) << i;
        EXPECT_FLOAT_EQ(a.b, b.b) << i;
    }
}

}  // namespace
