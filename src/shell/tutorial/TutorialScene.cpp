/*
 * Builds the tutorial screen and the six looping demonstrations it plays, all from code. Each Page
 * function scripts one lesson by adding timed keys to a PageClip, whose Build turns them into an
 * animation clip. BuildDemo and BuildTutorial create the objects those clips address by path, such
 * as "Demo/RedA" or "Captions/Page1", so object names and clip paths must change together. The
 * clips are registered with one animator in page order, and Tutorial then shows them by name.
 */
#include "shell/tutorial/TutorialScene.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/UiTranslator.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/app/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kestrel/ui/AndroidButtonHandler.h"
#include "shell/art/GameArt.h"
#include "shell/art/ResultArt.h"
#include "shell/art/SkyFill.h"
#include "shell/art/UiKit.h"
#include "shell/tutorial/Tutorial.h"
#include "shell/windows/KeyHint.h"
#include "shell/windows/ProgressNotice.h"

namespace {

using engine::AnimProperty;
using engine::GameObject;
using engine::Vector2;
namespace Palette = ResultArt::Palette;

// ---- The demo board ---------------------------------------------------------------------------
// Three columns over the cart, in the demo's own canvas units. A ring of column c, position i
// (0 at the bottom) stands at (kColumnX[c], RingY(i)); the cart's top ring stands just below.

constexpr float kColumnX[3] = {-180.0f, 0.0f, 180.0f};
// The step is 2 units less than a ring's height, so stacked rings overlap slightly instead of
// showing a gap.
constexpr float kRingW = 112.0f, kRingH = 50.0f, kStep = 48.0f;
constexpr float kBase = -20.0f;     // centre of a column's bottom ring
constexpr float kCartTop = -80.0f;  // centre of the cart's top ring
// Length of every page's clip; keys have to fall between 0 and this. The latest one used is at
// 3.8, when the hand fades on the first page.
constexpr float kPage_sec = 4.0f;

// Position 0 is at -20, position 1 at 28 and position 2 at 76.
float RingY(int i) {
    return kBase + kStep * static_cast<float>(i);
}

// The rings of the demo: a few of each colour and one wild ring.
struct DemoRing {
    // Serves as the object's name and as the last part of its clip path.
    const char* name;
    int type;  // 100: the wild ring
};
// The pages share these objects, so a page can show no ring that is missing here and no more of a
// colour than are listed.
constexpr DemoRing kRings[] = {
    {"RedA", 0},   {"RedB", 0},   {"RedC", 0},    {"BlueA", 5},   {"BlueB", 5},  {"GreenA", 3},
    {"GreenB", 3}, {"GreenC", 3}, {"YellowA", 2}, {"YellowB", 2}, {"Wild", 100},
};

// Collects keys per animated property and makes the clip; a page sets everything it shows at its
// start, so pages never depend on the one before.
class PageClip {
  public:
    // `used` names the rings this page shows; Build switches all the others off.
    PageClip(std::string name, std::vector<std::string> used)
        : name_(std::move(name)), used_(std::move(used)) {}

    // Keys may be added in any order, since Build sorts them by time.
    void Key(const std::string& path, AnimProperty p, float t, float v) {
        keys_[{path, p}].push_back({t, v});
    }
    // Writes both axes at the same time, which keeps the two position lists in step.
    void At(const std::string& ring, float t, float x, float y) {
        Key("Demo/" + ring, AnimProperty::PositionX, t, x);
        Key("Demo/" + ring, AnimProperty::PositionY, t, y);
    }
    // A ring in column c at position i from t on (held until its next key).
    void InColumn(const std::string& ring, float t, int c, int i) { At(ring, t, kColumnX[c], RingY(i)); }
    // The ring moves from its last place to column c, position i, between t0 and t1.
    void MoveToColumn(const std::string& ring, float t0, float t1, int c, int i) {
        // Pins the ring where it is until t0. Without this key it would start drifting right after
        // its previous one: a ring placed at 0 and moved from 2.1 to 2.35 would creep for two
        // seconds.
        Hold(ring, t0);
        InColumn(ring, t1, c, i);
    }
    // Repeats the ring's position at time t, so it needs a key added before; a ring without one
    // gets no new key.
    void Hold(const std::string& ring, float t) {
        // Both references stay valid together, because inserting into a std::map does not move its
        // other entries.
        auto& xs = keys_[{"Demo/" + ring, AnimProperty::PositionX}];
        auto& ys = keys_[{"Demo/" + ring, AnimProperty::PositionY}];
        if (!xs.empty()) xs.push_back({t, Last(xs, t)});
        if (!ys.empty()) ys.push_back({t, Last(ys, t)});
    }
    void Cart(float t, float x) { Key("Demo/Cart", AnimProperty::PositionX, t, x); }
    // A row removed: the rings flash, shrink and fade; the band of light crosses the row.
    void Clear(const std::vector<std::string>& rings, float t, int row) {
        // A clear started at 1.5 swells the rings until 1.65 and has them shrunk and transparent
        // at 1.95. Rings above should not begin to drop before then.
        for (const std::string& r : rings) {
            Key("Demo/" + r, AnimProperty::ScaleXY, t, 1.0f);
            Key("Demo/" + r, AnimProperty::ScaleXY, t + 0.15f, 1.15f);
            Key("Demo/" + r, AnimProperty::ScaleXY, t + 0.45f, 0.2f);
            Key("Demo/" + r, AnimProperty::ColorA, t + 0.2f, 1.0f);
            Key("Demo/" + r, AnimProperty::ColorA, t + 0.45f, 0.0f);
        }
        // The band is moved to the row while its alpha is still zero, so the jump is not seen.
        Key("Demo/Flash", AnimProperty::PositionY, t, RingY(row));
        Key("Demo/Flash", AnimProperty::ColorA, t, 0.0f);
        Key("Demo/Flash", AnimProperty::ColorA, t + 0.08f, 1.0f);
        Key("Demo/Flash", AnimProperty::ColorA, t + 0.5f, 0.0f);
    }
    // The finger: it appears at `from`, presses, slides to `to` and lifts.
    void Swipe(float t0, float t1, Vector2 from, Vector2 to) {
        auto put = [this](float t, Vector2 p) {
            // The fingertip is the picture's top centre.
            Key("Demo/Hand", AnimProperty::PositionX, t, p.x + 14.0f);
            // The picture is 108 high, so a centre 52 below the point puts its top edge just 2
            // units above it.
            Key("Demo/Hand", AnimProperty::PositionY, t, p.y - 52.0f);
        };
        // The hand stands at `from` for 0.3 s before t0 and at `to` for 0.3 s after t1, so it
        // fades in and out without moving. t0 therefore has to be at least 0.3; the earliest used
        // is 0.4.
        put(t0 - 0.3f, from);
        put(t0, from);
        put(t1, to);
        put(t1 + 0.3f, to);
        Key("Demo/Hand", AnimProperty::ColorA, t0 - 0.3f, 0.0f);
        Key("Demo/Hand", AnimProperty::ColorA, t0 - 0.1f, 1.0f);
        Key("Demo/Hand", AnimProperty::ColorA, t1 + 0.1f, 1.0f);
        Key("Demo/Hand", AnimProperty::ColorA, t1 + 0.3f, 0.0f);
        // Shrinking to 0.9 between t0 and t1 is what reads as a pressed finger.
        Key("Demo/Hand", AnimProperty::ScaleXY, t0 - 0.1f, 1.0f);
        Key("Demo/Hand", AnimProperty::ScaleXY, t0, 0.9f);
        Key("Demo/Hand", AnimProperty::ScaleXY, t1, 0.9f);
        Key("Demo/Hand", AnimProperty::ScaleXY, t1 + 0.15f, 1.0f);
    }
    void Banner(float t) {
        // Switched off from time 0, so the banner is hidden until t even when the clip begins
        // again. It stays for 1.2 s, for example from 2.3 to 3.5.
        Key("Demo/Banner", AnimProperty::Active, 0.0f, 0.0f);
        Key("Demo/Banner", AnimProperty::Active, t, 1.0f);
        Key("Demo/Banner", AnimProperty::ScaleXY, t, 0.3f);
        Key("Demo/Banner", AnimProperty::ScaleXY, t + 0.15f, 1.2f);
        Key("Demo/Banner", AnimProperty::ScaleXY, t + 0.3f, 1.0f);
        Key("Demo/Banner", AnimProperty::Active, t + 1.2f, 0.0f);
    }

    // Writes a starting state for all the rings, used or not, because the pages share one set of
    // objects: after a page that faded and shrank its rings, the next must restore alpha and
    // scale. `page` counts from 0, while the caption names count from 1.
    std::shared_ptr<engine::AnimationClip> Build(int page, int pages) {
        auto clip = std::make_shared<engine::AnimationClip>(name_, kPage_sec, true);
        for (const DemoRing& r : kRings) {
            const bool on = std::find(used_.begin(), used_.end(), r.name) != used_.end();
            clip->AddCurve(std::string("Demo/") + r.name, AnimProperty::Active, {{0.0f, on ? 1.0f : 0.0f}});
            // The default is added only when the page has no keys of its own for this property, so
            // a property never gets two curves in one clip.
            if (!keys_.count({std::string("Demo/") + r.name, AnimProperty::ColorA}))
                clip->AddCurve(std::string("Demo/") + r.name, AnimProperty::ColorA, {{0.0f, 1.0f}});
            if (!keys_.count({std::string("Demo/") + r.name, AnimProperty::ScaleXY}))
                clip->AddCurve(std::string("Demo/") + r.name, AnimProperty::ScaleXY, {{0.0f, 1.0f}});
        }
        // Hand, flash and banner get a hidden starting state on pages that do not use them.
        if (!keys_.count({"Demo/Flash", AnimProperty::ColorA}))
            Key("Demo/Flash", AnimProperty::ColorA, 0.0f, 0.0f);
        if (!keys_.count({"Demo/Hand", AnimProperty::ColorA}))
            Key("Demo/Hand", AnimProperty::ColorA, 0.0f, 0.0f);
        if (!keys_.count({"Demo/Banner", AnimProperty::Active}))
            Key("Demo/Banner", AnimProperty::Active, 0.0f, 0.0f);
        // Exactly one caption is on: page 0 turns on "Captions/Page1" and turns the others off.
        for (int i = 0; i < pages; ++i) {
            clip->AddCurve("Captions/Page" + std::to_string(i + 1), AnimProperty::Active,
                           {{0.0f, i == page ? 1.0f : 0.0f}});
        }
        for (auto& [k, frames] : keys_) {
            // The scripts add keys out of time order, for instance a hold after a later move. The
            // stable sort puts them right and keeps keys of equal time in the order they were
            // added.
            std::stable_sort(
                frames.begin(), frames.end(),
                [](const engine::Keyframe& a, const engine::Keyframe& b) { return a.time < b.time; });
            clip->AddCurve(k.first, k.second, frames);
        }
        return clip;
    }

  private:
    // Finds the latest key at or before t; among keys of equal time the one added last wins. If
    // all keys lie after t, the first one added is used. The list must not be empty, which Hold
    // checks. On the fourth page, YellowA's height has keys -20 at 0 and 0.8 and 28 at 1.0, so at
    // 2.1 the answer is 28.
    static float Last(const std::vector<engine::Keyframe>& keys, float t) {
        float v = keys.front().value, best = -1.0f;
        for (const engine::Keyframe& k : keys) {
            if (k.time <= t && k.time >= best) {
                best = k.time;
                v = k.value;
            }
        }
        return v;
    }

    std::string name_;
    std::vector<std::string> used_;
    // One list per path and property, and so one curve each in the finished clip.
    std::map<std::pair<std::string, AnimProperty>, std::vector<engine::Keyframe>> keys_;
};

// Has to match the number of Page functions, the clips listed in BuildTutorial and the caption
// keys.
constexpr int kPages = 6;

// 1: the cart follows the finger from column to column.
std::shared_ptr<engine::AnimationClip> PageMove() {
    PageClip p("tutorial_move", {"BlueA", "RedA", "GreenA", "YellowA", "BlueB"});
    p.InColumn("BlueA", 0, 0, 0);
    p.InColumn("RedA", 0, 0, 1);
    p.InColumn("GreenA", 0, 1, 0);
    p.InColumn("YellowA", 0, 2, 0);
    p.InColumn("BlueB", 0, 2, 1);
    const float y = -150.0f;
    p.Cart(0.0f, 0.0f);
    p.Cart(0.5f, 0.0f);
    // The cart arrives at 1.1, exactly when the swipe below ends, so it appears to be led by the
    // finger.
    p.Cart(1.1f, kColumnX[2]);
    p.Cart(1.6f, kColumnX[2]);
    p.Cart(2.6f, kColumnX[0]);
    p.Cart(3.0f, kColumnX[0]);
    p.Cart(3.5f, 0.0f);
    p.Swipe(0.5f, 1.1f, {0.0f, y}, {kColumnX[2], y});
    // A press on a column brings the cart under it, too.
    p.Key("Demo/Hand", AnimProperty::PositionX, 1.6f, kColumnX[2] + 14.0f);
    // These keys bypass Swipe, so the 14-unit fingertip offset is added by hand. Height is not
    // keyed again and stays where the swipe left it.
    p.Key("Demo/Hand", AnimProperty::PositionX, 2.6f, kColumnX[0] + 14.0f);
    p.Key("Demo/Hand", AnimProperty::PositionX, 3.0f, kColumnX[0] + 14.0f);
    p.Key("Demo/Hand", AnimProperty::PositionX, 3.5f, 14.0f);
    // Swipe faded the hand out by 1.4; this brings it back for the second movement.
    p.Key("Demo/Hand", AnimProperty::ColorA, 1.6f, 1.0f);
    p.Key("Demo/Hand", AnimProperty::ColorA, 3.5f, 1.0f);
    p.Key("Demo/Hand", AnimProperty::ColorA, 3.8f, 0.0f);
    return p.Build(0, kPages);
}

// 2: a swipe down on a column pulls its bottom ring into the cart.
std::shared_ptr<engine::AnimationClip> PagePull() {
    PageClip p("tutorial_pull", {"RedA", "GreenA", "BlueA", "YellowA", "BlueB"});
    p.InColumn("RedA", 0, 1, 0);
    p.InColumn("GreenA", 0, 1, 1);
    p.InColumn("BlueA", 0, 1, 2);
    p.InColumn("YellowA", 0, 0, 0);
    p.InColumn("BlueB", 0, 2, 0);
    p.Cart(0.0f, 0.0f);
    p.Swipe(0.6f, 1.2f, {0.0f, 140.0f}, {0.0f, 10.0f});
    // With equal times this moves nothing: it pins RedA in its slot until 1.0, so the next key
    // makes it drop into the cart between 1.0 and 1.3.
    p.MoveToColumn("RedA", 1.0f, 1.0f, 1, 0);
    p.At("RedA", 1.3f, 0.0f, kCartTop);
    // The two rings above start down only at 1.3, when RedA has left the column, and each takes
    // the slot below.
    p.MoveToColumn("GreenA", 1.3f, 1.5f, 1, 0);
    p.MoveToColumn("BlueA", 1.3f, 1.5f, 1, 1);
    p.Hold("RedA", 3.7f);
    return p.Build(1, kPages);
}

// 3: a swipe up pushes the cart's top ring into the column above it.
std::shared_ptr<engine::AnimationClip> PagePush() {
    PageClip p("tutorial_push", {"RedA", "YellowA", "BlueA", "GreenA", "BlueB"});
    // Starts on the cart, at -80, and not in a column slot; the cart is placed under the same
    // column to match.
    p.At("RedA", 0.0f, kColumnX[2], kCartTop);
    p.InColumn("YellowA", 0, 2, 0);
    p.InColumn("BlueA", 0, 2, 1);
    p.InColumn("GreenA", 0, 0, 0);
    p.InColumn("BlueB", 0, 1, 0);
    p.Cart(0.0f, kColumnX[2]);
    p.Swipe(0.6f, 1.2f, {kColumnX[2], -200.0f}, {kColumnX[2], -60.0f});
    // The column moves up by 1.2 and the pushed ring arrives at 1.3, so the bottom slot is free
    // before RedA reaches it.
    p.MoveToColumn("YellowA", 1.0f, 1.2f, 2, 1);
    p.MoveToColumn("BlueA", 1.0f, 1.2f, 2, 2);
    p.MoveToColumn("RedA", 1.0f, 1.3f, 2, 0);
    p.Hold("RedA", 3.7f);
    return p.Build(2, kPages);
}

// 4: one colour across every column clears the row; the rings above come down.
std::shared_ptr<engine::AnimationClip> PageClear() {
    PageClip p("tutorial_clear", {"RedA", "RedB", "RedC", "GreenA", "BlueA", "YellowA"});
    p.InColumn("RedA", 0, 0, 0);
    p.InColumn("GreenA", 0, 0, 1);
    p.InColumn("RedB", 0, 1, 0);
    p.InColumn("BlueA", 0, 1, 1);
    p.InColumn("YellowA", 0, 2, 0);
    p.At("RedC", 0.0f, kColumnX[2], kCartTop);
    p.Cart(0.0f, kColumnX[2]);
    p.Swipe(0.5f, 1.0f, {kColumnX[2], -200.0f}, {kColumnX[2], -60.0f});
    p.MoveToColumn("YellowA", 0.8f, 1.0f, 2, 1);
    p.MoveToColumn("RedC", 0.8f, 1.1f, 2, 0);
    // Starts 0.4 s after RedC lands at 1.1, leaving a moment to see the full red row. The reds are
    // gone at 1.95 and the rings above fall from 2.1.
    p.Clear({"RedA", "RedB", "RedC"}, 1.5f, 0);
    p.MoveToColumn("GreenA", 2.1f, 2.35f, 0, 0);
    p.MoveToColumn("BlueA", 2.1f, 2.35f, 1, 0);
    p.MoveToColumn("YellowA", 2.1f, 2.35f, 2, 0);
    return p.Build(3, kPages);
}

// 5: rows cleared one after another make a chain.
std::shared_ptr<engine::AnimationClip> PageChain() {
    PageClip p("tutorial_chain", {"RedA", "RedB", "RedC", "GreenA", "GreenB", "GreenC", "BlueA"});
    p.InColumn("RedA", 0, 0, 0);
    p.InColumn("GreenA", 0, 0, 1);
    p.InColumn("RedB", 0, 1, 0);
    p.InColumn("GreenB", 0, 1, 1);
    p.InColumn("GreenC", 0, 2, 0);
    p.InColumn("BlueA", 0, 2, 1);
    p.At("RedC", 0.0f, kColumnX[2], kCartTop);
    p.Cart(0.0f, kColumnX[2]);
    p.Swipe(0.4f, 0.9f, {kColumnX[2], -200.0f}, {kColumnX[2], -60.0f});
    p.MoveToColumn("GreenC", 0.7f, 0.9f, 2, 1);
    p.MoveToColumn("BlueA", 0.7f, 0.9f, 2, 2);
    p.MoveToColumn("RedC", 0.7f, 1.0f, 2, 0);
    p.Clear({"RedA", "RedB", "RedC"}, 1.2f, 0);
    // The drop turns three greens into the new bottom row: GreenA and GreenB come down from
    // position 1, and GreenC returns from the position it was pushed up to.
    p.MoveToColumn("GreenA", 1.75f, 1.95f, 0, 0);
    p.MoveToColumn("GreenB", 1.75f, 1.95f, 1, 0);
    p.MoveToColumn("GreenC", 1.75f, 1.95f, 2, 0);
    p.MoveToColumn("BlueA", 1.75f, 1.95f, 2, 1);
    // Row 0 again, because the greens have landed there at 1.95. They are gone at 2.7, and BlueA
    // takes its last step down from 2.8.
    p.Clear({"GreenA", "GreenB", "GreenC"}, 2.25f, 0);
    p.Banner(2.3f);
    p.MoveToColumn("BlueA", 2.8f, 3.0f, 2, 0);
    return p.Build(4, kPages);
}

// 6: the wild ring stands in for any colour.
std::shared_ptr<engine::AnimationClip> PageWild() {
    PageClip p("tutorial_wild", {"YellowA", "Wild", "YellowB", "BlueA", "GreenA"});
    p.InColumn("YellowA", 0, 0, 0);
    p.InColumn("Wild", 0, 1, 0);
    p.InColumn("BlueA", 0, 1, 1);
    p.InColumn("GreenA", 0, 2, 0);
    p.At("YellowB", 0.0f, kColumnX[2], kCartTop);
    p.Cart(0.0f, kColumnX[2]);
    p.Swipe(0.5f, 1.0f, {kColumnX[2], -200.0f}, {kColumnX[2], -60.0f});
    p.MoveToColumn("GreenA", 0.8f, 1.0f, 2, 1);
    p.MoveToColumn("YellowB", 0.8f, 1.1f, 2, 0);
    // The wild ring glows while it matches.
    p.Key("Demo/Wild", AnimProperty::ScaleXY, 0.0f, 1.0f);
    p.Key("Demo/Wild", AnimProperty::ScaleXY, 1.2f, 1.0f);
    // The pulse comes after YellowB has landed at 1.1 and ends before the clear begins at 1.6.
    p.Key("Demo/Wild", AnimProperty::ScaleXY, 1.35f, 1.25f);
    p.Key("Demo/Wild", AnimProperty::ScaleXY, 1.5f, 1.0f);
    p.Clear({"YellowA", "YellowB"}, 1.6f, 0);
    // Repeats Clear's timing for the wild ring by hand: 1.6, 1.75 and 2.05 are its offsets of 0,
    // 0.15 and 0.45. A change to the offsets in Clear has to be made here too, or the wild ring
    // will vanish out of step with the yellow ones.
    p.Key("Demo/Wild", AnimProperty::ScaleXY, 1.6f, 1.0f);
    p.Key("Demo/Wild", AnimProperty::ScaleXY, 1.75f, 1.15f);
    p.Key("Demo/Wild", AnimProperty::ScaleXY, 2.05f, 0.2f);
    p.Key("Demo/Wild", AnimProperty::ColorA, 0.0f, 1.0f);
    p.Key("Demo/Wild", AnimProperty::ColorA, 1.8f, 1.0f);
    p.Key("Demo/Wild", AnimProperty::ColorA, 2.05f, 0.0f);
    p.MoveToColumn("BlueA", 2.2f, 2.45f, 1, 0);
    p.MoveToColumn("GreenA", 2.2f, 2.45f, 2, 0);
    return p.Build(5, kPages);
}

// ---- The screen -------------------------------------------------------------------------------

void BuildDemo(GameObject* root) {
    const GameArt& art = GameArt::Instance();
    // The children are created back to front: columns, cart, rings, flash, banner and then the
    // hand, which therefore draws over everything else.
    GameObject* demo = UiKit::Node(root, "Demo", {640, 560}, {0, 150});
    UiKit::AddImage(demo, art.PanelInset(), {1, 1, 1, 0.9f}, true)->raycastTarget = false;
    for (int c = 0; c < 3; ++c) {
        // The glass begins at -49, 4 units under the bottom ring's lower edge at -45, and its 330
        // height puts the centre at 116.
        UiKit::Picture(demo, "Column" + std::to_string(c), art.BucketGlass(), {kRingW + 14.0f, 330.0f},
                       {kColumnX[c], kBase - kRingH * 0.5f - 4.0f + 165.0f}, engine::Color::White(), true);
    }
    // The box is 3 * 48 + 24 = 168 high. Its centre comes to -131 and its top edge to -47, which
    // is 8 above the upper edge of the cart's top ring. The clips key only the cart's x, so this
    // height stays as set here.
    engine::Image* cart =
        UiKit::Picture(demo, "Cart", art.MoverDefault(), {kRingW + 16.0f, 3 * kStep + 24.0f}, {0, 0},
                       engine::Color::White(), true);
    // The cart's box hangs below its top ring's place; the animation moves it sideways.
    cart->transform().SetLocalPosition(
        {0.0f, kCartTop + kRingH * 0.5f + 8.0f - (3 * kStep + 24.0f) * 0.5f, 0.0f});
    // All the rings start at the centre; their real places come from the first keys of each page.
    for (const DemoRing& r : kRings) {
        const engine::Sprite& sprite = r.type == 100 ? art.SpecialTorus() : art.TorusImage(r.type);
        UiKit::Picture(demo, r.name, sprite, {kRingW, kRingH}, {0, 0});
    }
    UiKit::Picture(demo, "Flash", art.RowFlashBand(), {600, 80}, {0, kBase}, {1, 1, 1, 0});
    UiKit::LabelStyle banner = UiKit::ResultText();
    banner.fontSize = 72.0f;
    banner.bold = true;
    banner.color = {1.0f, 0.86f, 0.22f, 1.0f};
    engine::Text* b = UiKit::Label(demo, "Banner", {560, 100}, {0, 200}, banner);
    b->text = "DOUBLE";
    b->outlineWidth = 5.0f;
    b->outlineColor = {0.55f, 0.18f, 0.02f, 0.95f};
    // Pages switch this object through its Active curve, so it needs no alpha keys.
    b->gameObject().SetActive(false);
    UiKit::Picture(demo, "Hand", ResultArt::Hand(), {84, 108}, {0, 0}, {1, 1, 1, 0});
}

}  // namespace

// The root carries the canvas, the Tutorial component and the animator together. Clip paths are
// relative to that root, which is why "Demo" and "Captions" have to be its direct children.
Tutorial* BuildTutorial() {
    GameObject* root = GameObject::Create("TutorialCanvas");
    root->AddComponent<engine::Canvas>();
    engine::GameObject* sky = UiKit::Fill(root, "Background");
    BuildCanvasSky(sky);

    UiKit::LabelStyle title = UiKit::ResultText();
    title.fontSize = 50.0f;
    title.bold = true;
    title.color = Palette::Light;
    title.outline = UiKit::RimOn::Always;
    GameObject* bar = UiKit::Pinned(root, "TitleBar", {0.5f, 1.0f}, {640, 96}, {0, -40});
    UiKit::AddImage(bar, ResultArt::Pill(), Palette::PanelHeader, true)->raycastTarget = false;
    // Tutorial::Start takes its base title from this label, by key or by text, and then writes the
    // page counter after it.
    engine::Text* titleText = UiKit::Label(bar, "Title", {600, 80}, {0, 2}, title, "ui.tutorial.title");

    BuildDemo(root);

    GameObject* captions = UiKit::Node(root, "Captions", {640, 180}, {0, -270});
    UiKit::AddImage(captions, ResultArt::Panel(), Palette::Panel, true)->raycastTarget = false;
    UiKit::LabelStyle caption = UiKit::ResultText();
    caption.fontSize = 34.0f;
    caption.wrap = true;
    // The captions lie on top of each other in the same place; the running clip leaves one of them
    // active.
    for (int i = 0; i < kPages; ++i) {
        UiKit::Label(captions, "Page" + std::to_string(i + 1), {580, 140}, {0, 0}, caption,
                     "ui.tutorial.page" + std::to_string(i + 1));
    }
    UiKit::LabelStyle keys = UiKit::ResultText();
    keys.fontSize = 22.0f;
    keys.color = {0.80f, 0.84f, 1.0f, 0.9f};
    keys.wrap = true;
    KeyHint::Build(root, "Keys", {640, 64}, {0, -400}, keys);

    auto* tutorial = root->AddComponent<Tutorial>();
    tutorial->title_ = titleText;
    GameObject* buttons = UiKit::Pinned(root, "Buttons", {0.5f, 0.0f}, {680, 120}, {0, 40});
    const UiKit::Key back = UiKit::TextButton(buttons, "BackButton", {210, 100}, {-230, 0},
                                              UiKit::ResultKey(Palette::Orange, 32.0f), "ui.tutorial.back");
    UiKit::OnClick(back, [tutorial] { tutorial->OnBackButtonClick(); });
    // Shares its place with Next. TutorialByIndex shows Play on the last page and Next on the
    // others, so the two never compete for a tap.
    const UiKit::Key play = UiKit::TextButton(buttons, "PlayButton", {210, 100}, {230, 0},
                                              UiKit::ResultKey(Palette::Green, 32.0f), "ui.tutorial.play");
    UiKit::OnClick(play, [tutorial] { tutorial->OnPlayButtonClick(); });
    const UiKit::Key next = UiKit::TextButton(buttons, "NextButton", {210, 100}, {230, 0},
                                              UiKit::ResultKey(Palette::Blue, 32.0f), "ui.tutorial.next");
    UiKit::OnClick(next, [tutorial] { tutorial->OnNextButtonClick(); });
    tutorial->playButton_ = play.button;
    tutorial->nextButton_ = next.button;
    // The keys' focus opens on Next, and on Play, in Next's place, on the last page.
    next.button->defaultFocus = 1;
    play.button->defaultFocus = 2;
    // Hidden from the start, so Play does not flash up before the first page is set.
    play.obj->SetActive(false);

    auto* anim = root->AddComponent<engine::Animator>();
    // The array order is the page order and has to agree with the number each function passes to
    // Build; otherwise the title counter and the caption would disagree.
    const std::shared_ptr<engine::AnimationClip> pages[] = {PageMove(),  PagePull(),  PagePush(),
                                                            PageClear(), PageChain(), PageWild()};
    for (const auto& clip : pages) {
        anim->AddClip(clip);
        // The state gets the clip's name because Tutorial collects clip names from the states and
        // passes them to Play.
        anim->AddState(clip->name(), clip->name());
    }
    tutorial->ani_ = anim;
    // Escape (the phone's back key) leaves the tutorial like Back.
    auto* backKey = root->AddComponent<Quillon::Kestrel::Util::AndroidButtonHandler>();
    backKey->OnBackButton.Subscribe([tutorial] { tutorial->OnBackButtonClick(); });
    // A start that found the saved progress damaged or gone lands here: the player is told first.
    ShowProgressNotice(*root);
    return tutorial;
}

// The scene argument is not used: BuildTutorial creates its own root object, and the returned
// component is not needed here.
void BuildTutorialScene(engine::Scene& /*scene*/) {
    BuildTutorial();
}

void RegisterTutorialAutomation() {
    using engine::Automation;
    // The two strings are the names a script uses, so renaming them breaks existing scripts even
    // if the C++ still compiles.
    Automation::Register<Tutorial>("Tutorial", "OnNextButtonClick", &Tutorial::OnNextButtonClick);
    Automation::Register<Tutorial>("Tutorial", "OnBackButtonClick", &Tutorial::OnBackButtonClick);
    Automation::Register<Tutorial>("Tutorial", "OnPlayButtonClick", &Tutorial::OnPlayButtonClick);
    Automation::Register<Tutorial>("Tutorial", "ShowPlayButton", &Tutorial::ShowPlayButton);
}
