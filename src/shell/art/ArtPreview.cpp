/*
 * Puts together three sample scenes from the installed GameArt pictures: rows of rings, a
 * playable-looking stage and a dialog. Ring and CameraCanvas do the repeated work, and both world
 * scenes start with MakeCamera, so a caller should not add a main camera of its own to them. World
 * depth decides what covers what: the camera sits at z -20, so a lower z is nearer to it. Canvas
 * positions are written as world units times 100. Each builder reads GameArt::Instance(), which
 * aborts when no art is installed.
 */
#include "shell/art/ArtPreview.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "kestrel/ui/OrthoCameraScaler.h"
#include "shell/art/GameArt.h"
#include "shell/art/RowSparks.h"
#include "shell/art/UiKit.h"

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vector2;
using engine::Vector3;

namespace {

// World units. The canvas code multiplies these same values by 100, so a change here moves the
// sprites and the panel behind them together.
constexpr float kBucketWidth = 0.9f;
constexpr float kTorusHeight = 0.4f;
constexpr float kBucketPosY = -1.5f;
constexpr float kMoverPosY = -4.0f;

// Places columns outwards from the middle, odd indices to the right and even ones to the left. The
// integer division pairs them up: index 1 gives 0.9, 2 gives -0.9, 3 gives 1.8 and 4 gives -1.8.
// With an even number of columns the row is therefore half a column right of zero, which
// BuildStage corrects for with x0.
float BucketX(int index) {
    const float s = (index % 2 == 1) ? 1.0f : -1.0f;
    return s * kBucketWidth * static_cast<float>((index + 1) / 2);
}

SpriteRenderer* Sprite(GameObject* parent, const char* name, const engine::Sprite& sprite, Vector3 pos) {
    return engine::CreateSpriteObject(parent, name, sprite, pos);
}

// An unknown type still yields a ring, because TorusImage falls back to its error picture. The
// scale set by a caller on the returned renderer also applies to the gold glow, which hangs under
// the ring as a child.
SpriteRenderer* Ring(GameObject* parent, int type, Vector3 pos, bool gold) {
    const GameArt& art = GameArt::Instance();
    auto* sr = Sprite(parent, "Torus", art.TorusImage(type), pos);
    if (gold) {
        // The small positive z puts the glow just behind its own ring, yet still in front of
        // whatever lies deeper in the scene.
        auto* glow = Sprite(&sr->gameObject(), "goldFx", art.GoldGlow(), {0, 0, 0.05f});
        glow->gameObject().SetActive(true);
    }
    return sr;
}

// The camera, mode and plane depth are set before Layout(), so the layout runs with the final
// values. The z chosen here places the whole canvas before or behind the sprites.
engine::Canvas* CameraCanvas(const char* name, float z, engine::Camera* cam) {
    GameObject* o = GameObject::Create(name);
    auto* c = o->AddComponent<engine::Canvas>();
    c->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    c->worldCamera = cam;
    c->planeZ = z;
    c->Layout();
    return c;
}

}  // namespace

engine::Camera* ArtPreview::MakeCamera() {
    GameObject* o = GameObject::Create("Main Camera");
    o->transform().SetLocalPosition({0, 0, -20});
    auto* cam = o->AddComponent<engine::Camera>();
    cam->backgroundColor = {0.04f, 0.06f, 0.14f, 1};
    o->AddComponent<Quillon::Kestrel::Util::OrthoCameraScaler>();
    auto* bg = Sprite(nullptr, "Background", GameArt::Instance().Background(), {0, 0, 50});
    // The picture is 400 by 640 pixels at 50 per unit, so 8 by 12.8 units. This scale makes it 9.6
    // by 13.44.
    bg->transform().SetLocalScale({1.2f, 1.05f, 1});
    return cam;
}

void ArtPreview::BuildRingSet() {
    MakeCamera();
    GameObject* root = GameObject::Create("Rings");
    for (int i = 0; i < GameArt::kTorusKinds; ++i) {
        const float x = (i % 2 == 0) ? -1.1f : 1.1f;
        // Integer division gives two rings to a row: types 0 and 1 at 4.2, types 2 and 3 at 3.2,
        // and so on down.
        const float y = 4.2f - static_cast<float>(i / 2) * 1.0f;
        Ring(root, i, {x, y, -2}, false)->transform().SetLocalScale({1.6f, 1.6f, 1});
    }
    Ring(root, GameArt::kSpecialTorusId, {-1.1f, -1.3f, -2}, false)
        ->transform()
        .SetLocalScale({1.6f, 1.6f, 1});
    // No ring has type -1, so this shows the error picture on purpose.
    Ring(root, -1, {1.1f, -1.3f, -2}, false)->transform().SetLocalScale({1.6f, 1.6f, 1});
    Ring(root, 2, {-1.1f, -2.6f, -2}, true)->transform().SetLocalScale({1.6f, 1.6f, 1});
    Ring(root, 5, {1.1f, -2.6f, -2}, true)->transform().SetLocalScale({1.6f, 1.6f, 1});
    // A short stack as it sits in a bucket.
    for (int k = 0; k < 4; ++k) Ring(root, (k * 3) % 10, {0, -5.6f + kTorusHeight * k, -2}, false);
}

// Builds the flash at x 0; a caller whose row is centred elsewhere moves the returned object, as
// BuildStage does. The left and right pointers may be null when the caller does not need the
// emitters.
GameObject* ArtPreview::MakeRowFlash(GameObject* parent, float y, float width, engine::ParticleEmitter** left,
                                     engine::ParticleEmitter** right) {
    const GameArt& art = GameArt::Instance();
    GameObject* fx = GameObject::Create("MatchEffect", parent);
    fx->transform().SetLocalPosition({0, y, -3});
    auto* band = Sprite(fx, "lightning", art.RowFlashBand(), {0, 0, 0});
    // Dividing by the picture's own width makes the band exactly as wide as asked, whatever size
    // the picture was drawn at.
    band->transform().SetLocalScale({width / band->sprite.WorldSize().x, 1.2f, 1});
    band->color = {1, 1, 1, 0.9f};
    auto* center = Sprite(fx, "center", art.RowFlashCenter(), {0, 0, -0.01f});
    center->transform().SetLocalScale({1.6f, 1.6f, 1});
    auto* anim = center->gameObject().AddComponent<engine::Animator>();
    auto show = std::make_shared<engine::AnimationClip>("show", 0.6f);
    // The burst swells from 0.4 to 1.8 in the first 0.15 s, then settles to 1.2 while the alpha
    // curve below takes it from 1 to 0 over the same 0.6 s.
    show->AddCurve("", engine::AnimProperty::ScaleXY, {{0, 0.4f}, {0.15f, 1.8f}, {0.6f, 1.2f}}, true);
    show->AddCurve("", engine::AnimProperty::ColorA, {{0, 1}, {0.6f, 0}});
    anim->AddClip(show);
    anim->AddClip(std::make_shared<engine::AnimationClip>("idle", 0.1f));
    // States refer to clips by name, so these names must match the clips added above. Show names
    // Idle as the state that follows it.
    anim->AddState("Idle", "idle");
    anim->AddState("Show", "show", 1.0f, "Idle");
    anim->AddTrigger("show", "", "Show");
    anim->Play("Show");
    for (int side = 0; side < 2; ++side) {
        GameObject* g = GameObject::Create(side ? "glowRight" : "glowLeft", fx);
        // The emitters sit a little inside the band's ends: a width of 4 puts them at -1.8 and
        // 1.8.
        g->transform().SetLocalPosition({(side ? 1.0f : -1.0f) * width * 0.45f, 0, -0.02f});
        auto* pe = g->AddComponent<engine::ParticleEmitter>();
        SetRowSparks(*pe, side ? RowSparksSide::Right : RowSparksSide::Left);
        pe->Play();
        // A moment into the flash, while both ends still throw sparks.
        pe->Simulate(0.15f);
        if (side == 0 && left) *left = pe;
        if (side == 1 && right) *right = pe;
    }
    return fx;
}

// The fill count is not checked against capacity, so callers keep it no larger, or rings stack up
// past the glass. When flash is false the returned flash and glow pointers stay null.
ArtPreview::Stage ArtPreview::BuildStage(int buckets, int capacity, int fill, bool flash) {
    const GameArt& art = GameArt::Instance();
    Stage stage;
    stage.camera = MakeCamera();
    GameObject* root = GameObject::Create("Stage");
    // The middle of the row. Four columns stand at -0.9, 0, 0.9 and 1.8, whose middle is 0.45.
    const float x0 = (buckets % 2 == 0) ? kBucketWidth * 0.5f : 0.0f;
    const float top = kBucketPosY + kTorusHeight * capacity;
    int ringType = 0;
    for (int b = 0; b < buckets; ++b) {
        const float x = BucketX(b);
        auto* glass = Sprite(root, "Bucket", art.BucketGlass(), {x, kBucketPosY - 0.08f, -1});
        glass->drawMode = SpriteRenderer::DrawMode::Sliced;
        // The glass is 0.08 longer than the slots at either end. With capacity 10 the slots run
        // from -1.5 to 2.5 and the glass from -1.58 to 2.58. The bottom pivot set below is what
        // lets its position name the lower edge.
        glass->size = {0.86f, kTorusHeight * capacity + 0.16f};
        glass->sprite.pivot = {0.5f, 0.0f};
        for (int k = 0; k < fill; ++k) {
            // A fixed mix instead of random numbers, so the same arguments give the same scene,
            // which screenshots depend on. The value carries over from ring to ring; the first
            // column starts 1, 1, 4, 8. The remainder keeps it within the ten ring types.
            ringType = (ringType * 7 + b + k * 3 + 1) % 10;
            Ring(root, ringType, {x, kBucketPosY + kTorusHeight * k + kTorusHeight * 0.5f, -2},
                 (b + k) % 9 == 4);
        }
        // The waiting ring sits under the covering at the top.
        Ring(root, (b * 3) % 10, {x, top + 0.3f, -2}, false);
        // From back to front the column goes glass at -1, rings at -2, flash at -3, cover at -4
        // and gate at -4.1. The waiting ring is hidden in part because the cover is nearer than it
        // is.
        Sprite(root, "Cover", art.BucketCover(), {x, top + 0.35f, -4});
        Sprite(root, "Gate", art.GateOn(), {x, top + 0.75f, -4.1f});
    }
    // The mover under the middle bucket, with three rings.
    auto* mover = Sprite(root, "Mover", art.MoverDefault(), {0, kMoverPosY - 0.2f, -1});
    mover->drawMode = SpriteRenderer::DrawMode::Sliced;
    // Six ring heights plus 0.4 gives 2.8 units, growing upwards from -4.2 because of the bottom
    // pivot.
    mover->size = {1.0f, kTorusHeight * 6 + 0.4f};
    mover->sprite.pivot = {0.5f, 0.0f};
    for (int k = 0; k < 3; ++k)
        Ring(root, (k * 4 + 2) % 10, {0, kMoverPosY + kTorusHeight * k + 0.2f, -2}, false);

    // Background canvas: the panel behind the row, border lines, meters and scores.
    engine::Canvas* back = CameraCanvas("BackgroundUiCanvas", 10, stage.camera);
    GameObject* backObj = &back->gameObject();
    // The inset is 12 canvas units larger than the slots on every side. Four columns of ten slots
    // need 360 by 400, so it becomes 384 by 424, centred on x0.
    auto* base =
        UiKit::Inset(backObj, {100 * kBucketWidth * buckets + 24, 100 * kTorusHeight * capacity + 24},
                     {x0 * 100, (kBucketPosY + kTorusHeight * capacity * 0.5f) * 100});
    base->sprite = art.BucketBase();
    // One line fewer than there are columns, again working outwards in turn: 0.45, -0.45, 1.35,
    // -1.35. These are the halfway points between the positions BucketX gives.
    for (int i = 0; i < buckets - 1; ++i) {
        const float s = (i % 2 == 0) ? 1.0f : -1.0f;
        const float lx = s * (kBucketWidth * static_cast<float>(i / 2) + kBucketWidth * 0.5f);
        auto* line =
            UiKit::Icon(backObj, art.BorderLine(), {12, 100 * kTorusHeight * capacity + 25}, {lx * 100, 0});
        line->preserveAspect = false;
        // This world position replaces the one passed to Icon, and its z matches the plane of the
        // back canvas. Aspect is released above so that the line can stretch to the height of the
        // row.
        line->transform().SetPosition({lx, kBucketPosY + kTorusHeight * capacity * 0.5f - 0.125f, 10});
    }
    const float left = -(buckets * kBucketWidth) * 0.5f;
    auto* combo = UiKit::Meter(backObj, {26, 300}, {(left - 0.3f) * 100, 10}, true, {1.0f, 0.6f, 0.15f, 1});
    combo->minValue = 1;
    combo->maxValue = 5;
    combo->SetValue(3);
    auto* level = UiKit::Meter(backObj, {26, 300}, {(left + buckets * kBucketWidth + 0.3f) * 100, 10}, true,
                               {0.3f, 0.9f, 1.0f, 1});
    level->minValue = 1;
    level->maxValue = 30;
    level->SetValue(12);
    UiKit::Label(backObj, "BEST 98,420", 30, {600, 50}, {0, 560}, engine::TextAnchor::MiddleCenter,
                 {1.0f, 0.85f, 0.35f, 1});
    UiKit::Label(backObj, "12,340", 76, {600, 100}, {0, 490});

    // Front canvas: a floating score and the chain banner.
    engine::Canvas* front = CameraCanvas("GameStageUiCanvas", -10, stage.camera);
    // This canvas stands at z -10, nearer than any stage sprite, while the back canvas at 10 lies
    // behind them but in front of the sky at 50.
    GameObject* frontObj = &front->gameObject();
    auto* banner = UiKit::Label(frontObj, "DOUBLE", 96, {700, 130}, {0, 330},
                                engine::TextAnchor::MiddleCenter, {1.0f, 0.9f, 0.3f, 1});
    banner->outlineWidth = 6;
    banner->outlineColor = {0.55f, 0.1f, 0.35f, 0.95f};
    UiKit::Label(frontObj, "+1,200", 54, {300, 70}, {40, -120}, engine::TextAnchor::MiddleCenter,
                 art.TorusColor(3));
    UiKit::Label(frontObj, "X2.0", 34, {120, 50}, {250, -116}, engine::TextAnchor::MiddleLeft, {1, 1, 1, 1});

    if (flash) {
        stage.flash = MakeRowFlash(root, kBucketPosY + kTorusHeight * 0.5f, buckets * kBucketWidth + 0.4f,
                                   &stage.glowLeft, &stage.glowRight);
        // MakeRowFlash leaves the effect at x 0, so it is shifted to the middle of the row; y and
        // z are the same values again.
        stage.flash->transform().SetLocalPosition({x0, kBucketPosY + kTorusHeight * 0.5f, -3});
    }
    return stage;
}

GameObject* ArtPreview::BuildDialog() {
    const GameArt& art = GameArt::Instance();
    GameObject* canvasObj = GameObject::Create("DialogCanvas");
    auto* canvas = canvasObj->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 10;
    UiKit::Backdrop(canvasObj);
    GameObject* panel = UiKit::Panel(canvasObj, {620, 900}, {0, 0}, "GameOverWindow");
    UiKit::Label(panel, "GAME OVER", 64, {560, 90}, {0, 370}, engine::TextAnchor::MiddleCenter,
                 {1.0f, 0.85f, 0.3f, 1});
    UiKit::Inset(panel, {540, 190}, {0, 215});
    UiKit::Label(panel, "SCORE", 30, {240, 50}, {-130, 270}, engine::TextAnchor::MiddleLeft,
                 {0.7f, 0.78f, 1.0f, 1});
    UiKit::Label(panel, "128,450", 48, {300, 60}, {105, 270}, engine::TextAnchor::MiddleRight);
    UiKit::Label(panel, "NEW RECORD!", 30, {300, 44}, {0, 215}, engine::TextAnchor::MiddleCenter,
                 {1.0f, 0.5f, 0.6f, 1});
    UiKit::Icon(panel, art.GoldCoin(), {48, 48}, {-210, 160});
    UiKit::Label(panel, "+ 340", 40, {300, 56}, {-20, 160}, engine::TextAnchor::MiddleLeft,
                 {1.0f, 0.85f, 0.35f, 1});

    GameObject* grid = UiKit::Node(panel, "Items", {540, 250}, {0, -15});
    auto* layout = grid->AddComponent<engine::GridLayout>();
    // Four cells of 120 with three gaps of 12 take 516 of the 540 units available, so eight items
    // fall into two rows.
    layout->cellSize = {120, 120};
    layout->spacing = {12, 12};
    layout->constraintCount = 4;
    for (int id = 1; id <= 8; ++id) {
        GameObject* cell = UiKit::Node(grid, "Item" + std::to_string(id), {120, 120});
        auto* bg = cell->AddComponent<engine::Image>();
        bg->sprite = art.PanelInset();
        bg->type = engine::Image::Type::Sliced;
        // Two cells get a green tint, so both looks of a cell appear in one picture.
        if (id == 2 || id == 6) bg->color = {0.6f, 1.0f, 0.7f, 1};
        UiKit::Icon(cell, art.ItemIcon(id), {96, 96}, {0, 4});
    }
    for (int w = 0; w < 3; ++w) {
        // The loop index becomes the Toggle value directly. The middle button is shown switched
        // off, the outer two on.
        const auto which = static_cast<GameArt::Toggle>(w);
        UiKit::IconButton(panel, art.ToggleIcon(which, w != 1), {84, 84}, {-120.0f + 120.0f * w, -220});
    }
    // Needs glyphs for Korean, Japanese, Chinese and Thai in a single label.
    UiKit::Label(panel, "한국어 · 日本語 · 中文(简体) · ไทย", 28, {560, 44}, {0, -290},
                 engine::TextAnchor::MiddleCenter, {0.8f, 0.85f, 1.0f, 1});
    UiKit::TextButton(panel, "RETRY", GameArt::ButtonColor::Green, {250, 96}, {-135, -370});
    UiKit::TextButton(panel, "HOME", GameArt::ButtonColor::Blue, {250, 96}, {135, -370});
    // The panel's corner is at (310, 450), so this 72-unit button reaches 6 units beyond it on
    // both sides.
    UiKit::IconButton(panel, art.CloseIcon(), {72, 72}, {280, 420});
    for (int i = 0; i < 4; ++i)
        UiKit::Icon(canvasObj, art.GoldPile(i), {110, 110}, {-240.0f + 160.0f * i, -560});
    return canvasObj;
}
