// What changed between two frames, found without drawing: the record of a frame's quads, the areas
// where two records differ, their merging, and when a partial redraw is worth it.

#include "engine/render/FrameDiff.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/ScreenAreas.h"

using engine::DrawnFrame;
using engine::Pass;
using engine::RectInt;
using engine::ScreenQuad;

namespace {

constexpr int kW = 200, kH = 100;

// A quad in screen pixels, untextured unless given a texture.
ScreenQuad Quad(float cx, float cy, float w, float h, std::shared_ptr<engine::Texture> tex = nullptr) {
    ScreenQuad q;
    q.cx = cx;
    q.cy = cy;
    q.w = w;
    q.h = h;
    q.texture = std::move(tex);
    return q;
}

// One screen pass that clears and draws the quads in order.
Pass ScreenPass(std::vector<ScreenQuad> quads, bool clear = true) {
    Pass p;
    p.clear = clear;
    p.clearColor = {0, 0, 0, 1};
    p.w = kW;
    p.h = kH;
    p.list.quads = std::move(quads);
    p.spans.emplace_back(0, p.list.quads.size());
    engine::PlaceQuads(p, false);
    return p;
}

DrawnFrame Record(std::vector<ScreenQuad> quads) {
    return engine::RecordFrame({ScreenPass(std::move(quads))}, kW, kH);
}

// A frame made directly of quad hashes and boxes (all exact).
DrawnFrame Frame(std::vector<std::pair<uint64_t, RectInt>> quads) {
    DrawnFrame f;
    f.w = kW;
    f.h = kH;
    f.partialPossible = true;
    for (const auto& [hash, box] : quads) {
        f.hashes.push_back(hash);
        f.boxes.push_back(box);
        f.exact.push_back(true);
    }
    return f;
}

std::string Show(std::vector<RectInt> rects) {
    std::sort(rects.begin(), rects.end(), [](const RectInt& a, const RectInt& b) {
        return std::tie(a.x, a.y, a.w, a.h) < std::tie(b.x, b.y, b.w, b.h);
    });
    std::string s;
    for (const RectInt& r : rects)
        s += "[" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
             std::to_string(r.h) + "]";
    return s;
}

// ---- changed areas -------------------------------------------------------------------------------

struct ChangeCase {
    const char* name;
    std::vector<std::pair<uint64_t, RectInt>> before, now;
    std::string expected;
};

class ChangedAreasTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedAreasTest, MarksWhatDiffers) {
    const ChangeCase& c = GetParam();
    EXPECT_EQ(Show(engine::ChangedAreas(Frame(c.before), Frame(c.now))), c.expected);
}

const RectInt kA{0, 0, 10, 10}, kB{50, 0, 10, 10}, kC{100, 50, 20, 20};

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedAreasTest,
    ::testing::Values(
        ChangeCase{"Unchanged", {{1, kA}, {2, kB}}, {{1, kA}, {2, kB}}, ""},
        ChangeCase{"EmptyFrames", {}, {}, ""},
        // A moved quad has a new hash: its old box and its new box are both drawn again.
        ChangeCase{"Moved", {{1, kA}, {2, kB}}, {{1, kA}, {3, kC}}, "[50,0 10x10][100,50 20x20]"},
        ChangeCase{"Appeared", {{1, kA}}, {{1, kA}, {2, kB}}, "[50,0 10x10]"},
        ChangeCase{"Vanished", {{1, kA}, {2, kB}}, {{2, kB}}, "[0,0 10x10]"},
        // Two quads that swap places in the drawing order: one of them keeps its pixels, the other
        // is now drawn over it (or under it) and must be drawn again where it was and where it is.
        ChangeCase{"OrderSwapped", {{1, kA}, {2, kB}}, {{2, kB}, {1, kA}}, "[0,0 10x10][0,0 10x10]"},
        // Equal quads are matched one to one: a third copy is new.
        ChangeCase{"Duplicated", {{1, kA}, {1, kA}}, {{1, kA}, {1, kA}, {1, kA}}, "[0,0 10x10]"}),
    [](const auto& info) { return std::string(info.param.name); });

// The rule written out plainly: each quad of the new frame, in order, is matched with the first
// unmatched quad of the old frame of its hash that comes after the last match; every unmatched
// quad of either frame marks its box.
std::vector<RectInt> PlainChangedAreas(const DrawnFrame& before, const DrawnFrame& now) {
    std::vector<bool> used(before.hashes.size(), false);
    std::vector<RectInt> changed;
    int64_t last = -1;
    for (size_t i = 0; i < now.hashes.size(); ++i) {
        bool kept = false;
        for (size_t j = static_cast<size_t>(last + 1); j < before.hashes.size(); ++j)
            if (!used[j] && before.hashes[j] == now.hashes[i]) {
                used[j] = kept = true;
                last = static_cast<int64_t>(j);
                break;
            }
        if (!kept) changed.push_back(now.boxes[i]);
    }
    for (size_t j = 0; j < before.hashes.size(); ++j)
        if (!used[j]) changed.push_back(before.boxes[j]);
    return changed;
}

// Frames that share a long beginning (as playing frames do, most quads standing still) and differ
// after it in every way: moved, new, gone, reordered and repeated quads.
TEST(ChangedAreas, AgreeWithThePlainRuleOnFramesSharingTheirBeginning) {
    uint64_t seed = 12345;
    auto next = [&seed](uint64_t n) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return (seed >> 33) % n;
    };
    for (int round = 0; round < 400; ++round) {
        std::vector<std::pair<uint64_t, RectInt>> before, now;
        const size_t shared = next(30), tailBefore = next(12), tailNow = next(12);
        auto quad = [&](uint64_t hash) {
            const int x = static_cast<int>(hash * 7 % 190), y = static_cast<int>(hash * 13 % 90);
            return std::pair<uint64_t, RectInt>{hash, RectInt{x, y, 10, 10}};
        };
        for (size_t i = 0; i < shared; ++i) before.push_back(quad(1 + next(8)));
        now = before;
        for (size_t i = 0; i < tailBefore; ++i) before.push_back(quad(1 + next(12)));
        for (size_t i = 0; i < tailNow; ++i) now.push_back(quad(1 + next(12)));
        const DrawnFrame b = Frame(before), n = Frame(now);
        ASSERT_EQ(Show(engine::ChangedAreas(b, n)), Show(PlainChangedAreas(b, n))) << "round " << round;
    }
}

// ---- merging -------------------------------------------------------------------------------------

struct MergeCase {
    const char* name;
    std::vector<RectInt> rects;
    size_t maxCount;
    std::string expected;
};

class MergeAreasTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeAreasTest, Merges) {
    const MergeCase& c = GetParam();
    const std::vector<RectInt> merged = engine::MergeAreas(c.rects, c.maxCount);
    EXPECT_EQ(Show(merged), c.expected);
    // Whatever is merged, every pixel of the input stays covered.
    for (const RectInt& r : c.rects) {
        if (r.Empty()) continue;
        EXPECT_TRUE(std::any_of(merged.begin(), merged.end(),
                                [&](const RectInt& m) { return engine::areas::Contains(m, r); }));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeAreasTest,
    ::testing::Values(
        MergeCase{"Nothing", {}, 12, ""},
        MergeCase{"EmptyOnesDropped", {{5, 5, 0, 10}, {5, 5, 10, 0}}, 12, ""},
        MergeCase{"Overlapping", {{0, 0, 100, 100}, {20, 0, 100, 100}}, 12, "[0,0 120x100]"},
        // Overlapping, but the union would add more than the slack: left apart.
        MergeCase{
            "CrossedCorners", {{0, 0, 100, 100}, {50, 50, 100, 100}}, 12, "[0,0 100x100][50,50 100x100]"},
        MergeCase{"Inside", {{0, 0, 100, 100}, {10, 10, 5, 5}}, 12, "[0,0 100x100]"},
        // Close enough that the union costs little more than the two: one area.
        MergeCase{"Neighbours", {{0, 0, 40, 40}, {45, 0, 40, 40}}, 12, "[0,0 85x40]"},
        MergeCase{"FarApart", {{0, 0, 40, 40}, {500, 500, 40, 40}}, 12, "[0,0 40x40][500,500 40x40]"},
        // Merging one pair can make it overlap a third.
        MergeCase{"Chain", {{0, 0, 40, 40}, {200, 0, 40, 40}, {30, 0, 180, 40}}, 12, "[0,0 240x40]"},
        // Over the limit, the pair whose union grows least goes first.
        MergeCase{"Limit",
                  {{0, 0, 10, 10}, {600, 0, 10, 10}, {0, 600, 10, 10}, {200, 0, 10, 10}},
                  3,
                  "[0,0 210x10][0,600 10x10][600,0 10x10]"},
        MergeCase{"LimitOfOne",
                  {{0, 0, 10, 10}, {600, 0, 10, 10}, {0, 600, 10, 10}, {200, 0, 10, 10}},
                  1,
                  "[0,0 610x610]"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- recording and hashing -----------------------------------------------------------------------

TEST(FrameRecordTest, EqualScenesGiveEqualFingerprints) {
    EXPECT_EQ(Record({Quad(20, 20, 10, 10), Quad(60, 20, 10, 10)}).fingerprint,
              Record({Quad(20, 20, 10, 10), Quad(60, 20, 10, 10)}).fingerprint);
}

TEST(FrameRecordTest, HashesFollowTheDrawingOrder) {
    const DrawnFrame ab = Record({Quad(20, 20, 10, 10), Quad(60, 20, 10, 10)});
    const DrawnFrame ba = Record({Quad(60, 20, 10, 10), Quad(20, 20, 10, 10)});
    ASSERT_EQ(ab.hashes.size(), 2u);
    EXPECT_EQ(ab.hashes[0], ba.hashes[1]);
    EXPECT_EQ(ab.hashes[1], ba.hashes[0]);
    EXPECT_NE(ab.fingerprint, ba.fingerprint);
    EXPECT_EQ(ab.structure, ba.structure);
}

TEST(FrameRecordTest, EverythingThatDecidesPixelsChangesTheHash) {
    const engine::UiDrawList list;
    const ScreenQuad base = Quad(20, 20, 10, 10);
    std::vector<ScreenQuad> variants(8, base);
    variants[0].cx += 1;
    variants[1].h += 1;
    variants[2].angleDeg = 30;
    variants[3].color.a = 0.5f;
    variants[4].flipX = true;
    variants[5].steadySize = false;
    variants[6].src = {0, 0, 2, 2};
    variants[7].texture = engine::Texture::Create(4, 4);
    for (size_t i = 0; i < variants.size(); ++i)
        EXPECT_NE(engine::QuadHash(variants[i], list), engine::QuadHash(base, list)) << "variant " << i;
}

TEST(FrameRecordTest, APictureRedrawnInPlaceChangesItsHash) {
    auto tex = engine::Texture::Create(8, 8);
    const ScreenQuad q = Quad(20, 20, 8, 8, tex);
    const engine::UiDrawList list;
    const uint64_t before = engine::QuadHash(q, list);
    tex->MarkDirty();
    EXPECT_NE(engine::QuadHash(q, list), before);
}

TEST(FrameRecordTest, OnlyVisibleQuadsAreRecorded) {
    const DrawnFrame f = Record({Quad(20, 20, 10, 10), Quad(-500, 20, 10, 10), Quad(60, 20, 10, 10)});
    EXPECT_EQ(Show(f.boxes), "[15,15 10x10][55,15 10x10]");
}

TEST(FrameRecordTest, PartialRedrawNeedsScreenPassesThatBeginWithAClear) {
    EXPECT_TRUE(engine::RecordFrame({ScreenPass({})}, kW, kH).partialPossible);
    EXPECT_FALSE(engine::RecordFrame({ScreenPass({}, false)}, kW, kH).partialPossible);
    EXPECT_FALSE(engine::RecordFrame({}, kW, kH).partialPossible);
    Pass intoPicture = ScreenPass({});
    intoPicture.target = reinterpret_cast<engine::RenderTexture*>(0x10);
    EXPECT_FALSE(engine::RecordFrame({intoPicture, ScreenPass({})}, kW, kH).partialPossible);
}

// ---- whether and where to redraw -----------------------------------------------------------------

TEST(PartialRedrawAreasTest, AMovedQuadRedrawsItsOldAndNewPlace) {
    const DrawnFrame before = Record({Quad(20, 20, 10, 10), Quad(150, 70, 10, 10)});
    const DrawnFrame now = Record({Quad(20, 20, 10, 10), Quad(150, 80, 10, 10)});
    const auto areas = engine::PartialRedrawAreas(before, now);
    ASSERT_TRUE(areas);
    EXPECT_EQ(Show(*areas), "[145,65 10x20]");
}

TEST(PartialRedrawAreasTest, AnUnchangedFrameHasNoArea) {
    const DrawnFrame f = Record({Quad(20, 20, 10, 10)});
    const auto areas = engine::PartialRedrawAreas(f, f);
    ASSERT_TRUE(areas);
    EXPECT_TRUE(areas->empty());
}

TEST(PartialRedrawAreasTest, ARotatedPictureTouchedInPartIsRedrawnWhole) {
    ScreenQuad turned = Quad(100, 50, 40, 40);
    turned.angleDeg = 45;
    const DrawnFrame before = Record({turned, Quad(100, 50, 4, 4)});
    const DrawnFrame now = Record({turned, Quad(101, 50, 4, 4)});
    const auto areas = engine::PartialRedrawAreas(before, now);
    ASSERT_TRUE(areas);
    ASSERT_EQ(areas->size(), 1u);
    EXPECT_EQ((*areas)[0], now.boxes[0]);
}

TEST(PartialRedrawAreasTest, WholeRedrawWhenTheFrameIsNotComparable) {
    const DrawnFrame small = Record({Quad(20, 20, 10, 10)});
    DrawnFrame otherSize = small;
    otherSize.w = kW + 1;
    EXPECT_FALSE(engine::PartialRedrawAreas(small, otherSize));
    DrawnFrame otherStructure = small;
    otherStructure.structure ^= 1;
    EXPECT_FALSE(engine::PartialRedrawAreas(small, otherStructure));
    DrawnFrame noClear = small;
    noClear.partialPossible = false;
    EXPECT_FALSE(engine::PartialRedrawAreas(small, noClear));
}

TEST(PartialRedrawAreasTest, WholeRedrawWhenMostOfThePictureChanged) {
    // 60% of the screen and more is drawn whole; a little less is still redrawn in part.
    const DrawnFrame before = Record({});
    EXPECT_FALSE(engine::PartialRedrawAreas(before, Record({Quad(60, 50, 120, 100)})));
    const auto areas = engine::PartialRedrawAreas(before, Record({Quad(59, 50, 118, 100)}));
    ASSERT_TRUE(areas);
    EXPECT_EQ(Show(*areas), "[0,0 118x100]");
}

// A quad that changes under an opaque one drawn after it changes only what shows around it (a
// column pulsing under a window's panel); under a faded, turned or changed one it changes all of it.
TEST(ChangedAreasUnderCovers, OnlyWhatShowsOfAChangeUnderAnOpaqueQuadIsMarked) {
    ScreenQuad pulse = Quad(100, 50, 40, 80);  // 80..120 x 10..90
    pulse.color = {1, 0.2f, 0.2f, 0.3f};
    ScreenQuad pulsed = pulse;
    pulsed.color.a = 0.4f;
    const ScreenQuad panel = Quad(100, 60, 120, 60);  // 40..160 x 30..90: the pulse shows above it
    ScreenQuad faded = panel;
    faded.color.a = 0.9f;
    ScreenQuad turned = panel;
    turned.angleDeg = 90;
    const ScreenQuad partial = Quad(90, 60, 20, 60);  // 80..100 x 30..90: the pulse shows beside it too
    // (Each changed quad marks its place in both frames.)
    const std::string top = "[80,10 40x20][80,10 40x20]", whole = "[80,10 40x80][80,10 40x80]";
    EXPECT_EQ(Show(engine::ChangedAreas(Record({pulse, panel}), Record({pulsed, panel}))), top);
    EXPECT_EQ(Show(engine::ChangedAreas(Record({pulse, faded}), Record({pulsed, faded}))), whole);
    EXPECT_EQ(Show(engine::ChangedAreas(Record({pulse, turned}), Record({pulsed, turned}))), whole);
    EXPECT_EQ(Show(engine::ChangedAreas(Record({pulse, partial}), Record({pulsed, partial}))),
              "[80,10 40x20][80,10 40x20][100,30 20x60][100,30 20x60]");
    // Drawn before the change, the opaque quad hides nothing of it.
    EXPECT_EQ(Show(engine::ChangedAreas(Record({panel, pulse}), Record({panel, pulsed}))), whole);
    // A quad that goes from under a cover that stays changes only what showed of it.
    EXPECT_EQ(Show(engine::ChangedAreas(Record({pulse, panel}), Record({panel}))), "[80,10 40x20]");
    // When the cover itself moves, both of its places change, and the change under it shows.
    ScreenQuad moved = panel;
    moved.cy = 61;
    const std::string both = Show(engine::ChangedAreas(Record({pulse, panel}), Record({pulsed, moved})));
    EXPECT_NE(both.find("[80,10 40x80]"), std::string::npos) << both;
    // An opaque picture hides too; one with a transparent pixel in the part drawn does not.
    auto solid = engine::Texture::Create(120, 60, "solid");
    solid->Fill({0.3f, 0.3f, 0.6f, 1});
    auto holed = engine::Texture::Create(120, 60, "holed");
    holed->Fill({0.3f, 0.3f, 0.6f, 1});
    holed->SetPixel8(60, 40, {0, 0, 0, 254});
    EXPECT_EQ(Show(engine::ChangedAreas(Record({pulse, Quad(100, 60, 120, 60, solid)}),
                                        Record({pulsed, Quad(100, 60, 120, 60, solid)}))),
              top);
    EXPECT_EQ(Show(engine::ChangedAreas(Record({pulse, Quad(100, 60, 120, 60, holed)}),
                                        Record({pulsed, Quad(100, 60, 120, 60, holed)}))),
              whole);
}

TEST(PartialRedrawAreasTest, HundredsOfSeparateChangesRedrawWhole) {
    std::vector<ScreenQuad> many, moved;
    for (int i = 0; i < 300; ++i) {
        many.push_back(Quad(static_cast<float>(i % 100) * 2 + 1, static_cast<float>(i / 100) * 30 + 5, 1, 1));
        moved.push_back(
            Quad(static_cast<float>(i % 100) * 2 + 1, static_cast<float>(i / 100) * 30 + 6, 1, 1));
    }
    EXPECT_FALSE(engine::PartialRedrawAreas(Record(many), Record(moved)));
}

}  // namespace
