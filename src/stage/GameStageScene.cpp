/*
 * Assembles the playable stage in code: camera, controller, board, mover, play area and two
 * canvases, plus the templates that buckets, rings and effects are made from. The scene builder
 * creates the controller inactive, hands the other objects to it one by one, and activates it
 * last, so that order must be kept. Pictures are drawn pixel by pixel into function-level statics,
 * so they are made once and reused when the scene is built again. Sprites are measured in world
 * units and widgets in canvas units, at 100 canvas units to one world unit. A lower z is nearer
 * the camera.
 */
#include "stage/GameStageScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "shell/stagescreen/BackgroundUiCanvas.h"
#include "shell/stagescreen/FxAddScore.h"
#include "shell/stagescreen/FxBase.h"
#include "shell/stagescreen/FxBackground.h"
#include "shell/stagescreen/ScoreListWindow.h"
#include "shell/stagescreen/StageScreenLook.h"
#include "shell/stagescreen/GameStageUiCanvas.h"
#include "shell/stagescreen/MatchEffectNew.h"
#include "stage/Bucket.h"
#include "stage/BucketCap.h"
#include "stage/GameStageManager.h"
#include "stage/GameStageResourceManager.h"
#include "stage/Mover.h"
#include "stage/MoverSkin.h"
#include "stage/StageAutoPlayer.h"
#include "stage/StageHost.h"
#include "stage/StageTouchSensor.h"
#include "stage/Torus.h"

namespace {

// Height (stage coordinates) at which a bucket makes its next ring: above the tallest column.
constexpr float kCreateTorusPosY = 5.9f;
// Gates over the columns: as many as the widest board may use.
constexpr int kGateCount = 10;
// The camera shows 12.8 units from top to bottom around the board's origin.
constexpr float kOrthographicSize = 6.4f;

// Gives a reference and not a copy, so a template's builder reads the constants as they stand when
// it runs.
const _ConstDefine& CD() { return GameStageManager::ConstDefine; }

// ---- Stand-in pictures ------------------------------------------------------------------------
// Plain shapes so that the stage can be seen and played before its own art is drawn.

engine::Sprite ShapeSprite(const std::string& name, int w, int h, engine::Color color, bool ring) {
    auto tex = engine::Texture::Create(w, h, name);
    const float cx = (static_cast<float>(w) - 1.0f) * 0.5f;
    const float cy = (static_cast<float>(h) - 1.0f) * 0.5f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Dividing by half the width scales the picture to -1..1. With w = 80, cx is 39.5 and
            // the outermost pixel gets 39.5 / 40 = 0.9875, just inside the rim. The added half
            // also keeps the divisor above zero for a picture one pixel wide.
            const float dx = (static_cast<float>(x) - cx) / (cx + 0.5f);
            const float dy = (static_cast<float>(y) - cy) / (cy + 0.5f);
            const float r = std::sqrt(dx * dx + dy * dy);
            // A plain shape fills its whole rectangle. A ring writes just the band between 0.45
            // and 1 of the radius and leaves the hole and corners as the texture was created.
            if (!ring) {
                tex->SetPixel(x, y, color);
            } else if (r <= 1.0f && r >= 0.45f) {
                // Darkens towards the top and bottom edges to suggest roundness: full colour on
                // the middle line, about 0.66 of it at the edge rows of a picture 36 high. Alpha
                // is not shaded.
                const float shade = 1.0f - 0.35f * std::fabs(dy);
                tex->SetPixel(x, y, {color.r * shade, color.g * shade, color.b * shade, color.a});
            }
        }
    }
    engine::Sprite s(tex);
    s.name = name;
    return s;
}

// Appends to the lists without clearing them, so it must run once on a fresh component; a second
// run would leave twenty entries.
void FillResources(GameStageResourceManager& res) {
    static const engine::Color colors[10] = {
        {0.93f, 0.26f, 0.26f}, {0.98f, 0.62f, 0.16f}, {0.98f, 0.88f, 0.22f}, {0.36f, 0.80f, 0.30f},
        {0.20f, 0.74f, 0.86f}, {0.26f, 0.42f, 0.93f}, {0.62f, 0.36f, 0.90f}, {0.95f, 0.45f, 0.75f},
        {0.60f, 0.42f, 0.26f}, {0.62f, 0.64f, 0.68f},
    };
    // Kept across scene loads: the first call draws twelve pictures, later calls just copy the
    // sprites out.
    static std::vector<engine::Sprite> images;
    if (images.empty()) {
        for (int i = 0; i < 10; ++i) images.push_back(ShapeSprite("torus_" + std::to_string(i), 80, 36, colors[i], true));
        images.push_back(ShapeSprite("torus_special", 80, 36, engine::Color::White(), true));
        images.push_back(ShapeSprite("torus_error", 80, 36, {0.1f, 0.1f, 0.1f}, true));
    }
    // Picture and colour go in at the same index, which is the type id, so a ring and anything
    // tinted to match it agree.
    for (int i = 0; i < 10; ++i) {
        res.torusImages.push_back(images[static_cast<size_t>(i)]);
        res.torusColors.push_back(colors[i]);
    }
    // These two indexes rely on the push order above: ten coloured rings at 0 to 9, then the
    // special ring, then the error picture. Adding a colour means moving both.
    res.specialTorus = images[10];
    res.errorImage = images[11];
}

// ---- Templates --------------------------------------------------------------------------------

engine::Template RingTemplate() {
    return engine::Template("Torus", [](engine::GameObject& root) {
        root.AddComponent<engine::SpriteRenderer>();
        Torus* torus = root.AddComponent<Torus>();
        engine::GameObject* glow = engine::GameObject::Create("GoldFx", &root);
        // A small step towards the camera, so the glow is drawn over its ring and not level with
        // it.
        glow->transform().SetLocalPosition({0.0f, 0.0f, -0.1f});
        auto* sr = glow->AddComponent<engine::SpriteRenderer>();
        static const engine::Sprite goldGlow = ShapeSprite("gold_glow", 80, 36, {1.0f, 0.85f, 0.2f, 0.55f}, true);
        sr->sprite = goldGlow;
        // The glow starts hidden. The ring component keeps a pointer to this child, which lives in
        // the same object tree and so goes away with the ring.
        glow->SetActive(false);
        torus->goldFx = glow;
    });
}

// A fading rise, then the effect removes itself.
std::shared_ptr<engine::AnimationClip> RiseClip(const char* name, float seconds, float rise, const char* fadePath) {
    auto clip = std::make_shared<engine::AnimationClip>(name, seconds);
    // The rise is in the effect's own units: the gold coin passes 0.5 world units, the score text
    // 60 canvas units.
    clip->AddCurve("", engine::AnimProperty::PositionY, {{0.0f, 0.0f}, {seconds, rise}});
    // A null path leaves the fade out. Otherwise the fade takes the last 40 percent of the clip:
    // with 1 second it runs from 0.6 to 1.0.
    if (fadePath) clip->AddCurve(fadePath, engine::AnimProperty::ColorA, {{seconds * 0.6f, 1.0f}, {seconds, 0.0f}});
    // Placed at the very end of the clip, so the effect is not removed before its rise is
    // complete.
    clip->AddEvent(seconds, "DestroySelf");
    return clip;
}

engine::Template GainGoldTemplate() {
    return engine::Template("FxGainGold", [](engine::GameObject& root) {
        root.AddComponent<FxBase>();
        static const engine::Sprite coin = ShapeSprite("gain_gold", 24, 24, {1.0f, 0.82f, 0.15f}, true);
        root.AddComponent<engine::SpriteRenderer>()->sprite = coin;
        auto* anim = root.AddComponent<engine::Animator>();
        // The clip is made inside the builder, so each coin gets its own.
        anim->AddClip(RiseClip("gain", 0.8f, 0.5f, nullptr));
        anim->AddState("Gain", "gain");
    });
}

engine::Template BucketTemplate() {
    const engine::Template ring = RingTemplate();
    const engine::Template gold = GainGoldTemplate();
    // Both templates are captured by value, so the bucket template still has them after this
    // function returns, and each bucket receives its own copies.
    return engine::Template("Bucket", [ring, gold](engine::GameObject& root) {
        Bucket* bucket = root.AddComponent<Bucket>();
        bucket->torusPref = ring;
        bucket->gainGoldPref = gold;
        bucket->createTorusPosY_ = kCreateTorusPosY;
        // The column's glass behind the rings, and the cover over its top that hides the waiting
        // ring (depth -2) but not the one the preview item brings forward (depth -6).
        static const engine::Sprite glass = ShapeSprite("bucket_glass", 4, 4, {1.0f, 1.0f, 1.0f, 0.10f}, false);
        engine::GameObject* back = engine::GameObject::Create("Glass", &root);
        auto* sr = back->AddComponent<engine::SpriteRenderer>();
        sr->sprite = glass;
        sr->drawMode = engine::SpriteRenderer::DrawMode::Sliced;
        // The glass runs from the bucket's root up to the height where rings are made. Subtracting
        // bucketPosY turns that stage height into a length measured from the root. The 0.06 leaves
        // a 0.03 gap on either side.
        sr->size = {CD().bucketWidth - 0.06f, kCreateTorusPosY - CD().bucketPosY()};
        // The picture is centred on its object, so it is lifted by half its height to make its
        // lower edge meet the root. Depth 1 is behind the rings.
        back->transform().SetLocalPosition({0.0f, (kCreateTorusPosY - CD().bucketPosY()) * 0.5f, 1.0f});
        static const engine::Sprite cover = ShapeSprite("bucket_cover", 4, 4, {0.09f, 0.10f, 0.18f, 1.0f}, false);
        engine::GameObject* top = engine::GameObject::Create("Cover", &root);
        auto* cr = top->AddComponent<engine::SpriteRenderer>();
        cr->sprite = cover;
        cr->drawMode = engine::SpriteRenderer::DrawMode::Sliced;
        // As wide as the column, with no gap at the sides. It is centred on the creation height,
        // so it covers 0.3 above and 0.3 below it.
        cr->size = {CD().bucketWidth, 0.6f};
        top->transform().SetLocalPosition({0.0f, kCreateTorusPosY - CD().bucketPosY(), -4.0f});
    });
}

engine::Template MoverSkinTemplate(const char* name, float posY, float height) {
    return engine::Template(name, [posY, height](engine::GameObject& root) {
        root.AddComponent<MoverSkin>(posY);
        // One picture serves the default and the extended skin, as both templates come from this
        // same builder; just the height and the posY handed to MoverSkin differ.
        static const engine::Sprite body = ShapeSprite("mover_body", 4, 4, {0.55f, 0.60f, 0.75f, 0.35f}, false);
        auto* sr = root.AddComponent<engine::SpriteRenderer>();
        sr->sprite = body;
        sr->drawMode = engine::SpriteRenderer::DrawMode::Sliced;
        sr->size = {CD().bucketWidth - 0.1f, height};
    });
}

engine::Template RemoveLineFxTemplate() {
    return engine::Template("FxRemoveLine", [](engine::GameObject& root) {
        auto* fx = root.AddComponent<MatchEffectNew>();
        static const engine::Sprite spark = ShapeSprite("spark", 8, 8, {1.0f, 1.0f, 0.85f}, true);
        // Both emitters get identical settings, and the name decides which of the effect's two
        // fields receives the pointer. The name is wrapped in a string for that test because
        // comparing two character pointers would compare addresses, not text.
        for (const char* name : {"GlowLeft", "GlowRight"}) {
            engine::GameObject* g = engine::GameObject::Create(name, &root);
            auto* em = g->AddComponent<engine::ParticleEmitter>();
            em->sprite = spark;
            // One run gives about 33 sparks: 0.35 s at 60 a second is 21, plus the burst of 12.
            // The last of them are gone by 0.8 s, the duration plus the longest lifetime.
            em->duration = 0.35f;
            em->rateOverTime = 60.0f;
            em->burstCount = 12;
            em->lifetimeMin = 0.2f;
            em->lifetimeMax = 0.45f;
            em->speedMin = 0.4f;
            em->speedMax = 1.2f;
            em->sizeMin = 0.06f;
            em->sizeMax = 0.14f;
            (std::string(name) == "GlowLeft" ? fx->glowLeft_ : fx->glowRight_) = em;
        }
        engine::GameObject* band = engine::GameObject::Create("Lightning", &root);
        static const engine::Sprite light = ShapeSprite("lightning", 4, 4, {1.0f, 1.0f, 0.9f, 0.6f}, false);
        auto* sr = band->AddComponent<engine::SpriteRenderer>();
        sr->sprite = light;
        sr->drawMode = engine::SpriteRenderer::DrawMode::Sliced;
        sr->size = {5.0f, 0.3f};
        fx->lightning_ = band;
        auto* anim = root.AddComponent<engine::Animator>();
        auto idle = std::make_shared<engine::AnimationClip>("idle", 0.1f);
        // Holds the band at zero alpha while idle, so it stays unseen until triggered. The curve
        // finds the band by its child name, so renaming the object above means changing both
        // clips.
        idle->AddCurve("Lightning", engine::AnimProperty::ColorA, {{0.0f, 0.0f}});
        auto flash = std::make_shared<engine::AnimationClip>("flash", 0.4f);
        flash->AddCurve("Lightning", engine::AnimProperty::ColorA, {{0.0f, 0.9f}, {0.4f, 0.0f}});
        anim->AddClip(idle).AddClip(flash);
        anim->AddState("Idle", "idle");
        // The flash falls back to Idle when it ends, ready for the next trigger. It ends at alpha
        // 0, the value Idle holds, so the change is not visible.
        anim->AddState("Show", "flash", 1.0f, "Idle");
        anim->AddTrigger("show", "", "Show");
        fx->centerAni_ = anim;
    });
}

// Makes a one-line label under the parent, placed relative to it in canvas units. The box is 400
// wide and 1.4 times the font size high, so size 36 gives 50.4; callers that need another box
// resize it afterwards. The object tree owns the label, and the returned pointer is for wiring.
engine::Text* AddText(engine::GameObject* parent, const char* name, engine::Vector2 at, float size,
                      engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
    engine::GameObject* obj = engine::GameObject::Create(name, parent);
    auto* t = obj->AddComponent<engine::Text>();
    t->fontSize = size;
    t->alignment = anchor;
    t->wrap = false;
    t->raycastTarget = false;  // the play area below takes the pointer
    t->outlineWidth = 2.0f;
    t->outlineColor = {0.0f, 0.0f, 0.0f, 0.7f};
    t->rectTransform().SetSize({400.0f, size * 1.4f});
    obj->transform().SetLocalPosition({at.x, at.y, 0.0f});
    return t;
}

engine::Template AddScoreFxTemplate() {
    return engine::Template("FxAddScore", [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>();
        auto* fx = root.AddComponent<FxAddScore>();
        fx->scoreText_ = AddText(&root, "Score", {0.0f, 0.0f}, 36.0f);
        fx->xScoreText_ = AddText(&root, "XScore", {60.0f, -30.0f}, 24.0f);
        // Replaces the 400-wide default with a box near the size of the text. The label sits 60 to
        // the right of the score and 30 below it.
        fx->xScoreText_->rectTransform().SetSize({120.0f, 34.0f});
        fx->xScoreText_->color = {1.0f, 0.95f, 0.6f};
        auto* anim = root.AddComponent<engine::Animator>();
        anim->AddClip(RiseClip("rise", 1.0f, 60.0f, nullptr));
        anim->AddState("Rise", "rise");
    });
}

// ---- Canvases ---------------------------------------------------------------------------------

engine::Canvas* AddCameraCanvas(engine::GameObject* obj, engine::Camera* camera, float planeZ, int order) {
    auto* canvas = obj->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    // Sets what lies in front of the canvas in the world. The front canvas at -4.5 stands before
    // the column covers at -4; the background canvas at 10 stands behind the glass at 1 and the
    // meteor at 9.
    canvas->planeZ = planeZ;
    canvas->sortingOrder = order;
    // Placed in front of the camera now, so that widgets positioned in the world land right.
    canvas->Layout();
    return canvas;
}

GameStageUiCanvas* BuildFrontCanvas(GameStageManager* stage, engine::Camera* camera) {
    engine::GameObject* obj = engine::GameObject::Create("GameStageUiCanvas");
    // In front of the rings and the column covers, behind a previewed ring.
    AddCameraCanvas(obj, camera, -4.5f, 1);
    auto* canvas = obj->AddComponent<GameStageUiCanvas>();
    canvas->stageManager_ = stage;

    engine::GameObject* capObj = engine::GameObject::Create("BucketCap", obj);
    capObj->AddComponent<engine::RectTransform>();
    auto* cap = capObj->AddComponent<BucketCap>();
    static const engine::Sprite gateOn = ShapeSprite("gate_on", 4, 4, {0.45f, 0.85f, 0.55f, 0.9f}, false);
    static const engine::Sprite gateOff = ShapeSprite("gate_off", 4, 4, {0.35f, 0.35f, 0.40f, 0.9f}, false);
    cap->torusGateOn_ = gateOn;
    cap->torusGateOff_ = gateOff;
    // All the gates are made here whatever the number of buckets, and each is pushed in column
    // order, so the list index is the column.
    for (int i = 0; i < kGateCount; ++i) {
        engine::GameObject* gate = engine::GameObject::Create("Gate" + std::to_string(i), capObj);
        auto* img = gate->AddComponent<engine::Image>();
        img->raycastTarget = false;
        // World width to canvas width at 100 to 1, less 8 so that 4 units stay free on each side
        // of the column.
        img->rectTransform().SetSize({CD().bucketWidth * 100.0f - 8.0f, 14.0f});
        // The height is (5.9 + 0.3) * 100 = 620, level with the upper edge of the column cover and
        // inside the visible half height of 640. The x follows the bucket's own position, so gate
        // and column line up.
        gate->transform().SetLocalPosition({CD().GetBucketPosX(i) * 100.0f, (kCreateTorusPosY + 0.3f) * 100.0f, 0.0f});
        cap->torusGateList_.push_back(img);
    }
    canvas->bucketCap_ = cap;

    engine::GameObject* gold = engine::GameObject::Create("GoldUiGroup", obj);
    gold->AddComponent<engine::RectTransform>();
    AddText(gold, "Gold", {220.0f, -600.0f}, 32.0f);
    canvas->goldUiGroup_ = gold;

    canvas->removeMultiLine_ = AddText(obj, "RemoveMultiLine", {0.0f, 380.0f}, 72.0f);
    canvas->removeMultiLine_->color = {1.0f, 0.85f, 0.25f};
    canvas->removeMultiLine_->rectTransform().SetSize({600.0f, 100.0f});
    // Hidden once its look is set; the canvas keeps the pointer and can show it later.
    canvas->removeMultiLine_->gameObject().SetActive(false);

    engine::GameObject* pause = engine::GameObject::Create("PausePanel", obj);
    pause->AddComponent<engine::RectTransform>();
    pause->SetActive(false);
    canvas->pausePanel_ = pause;
    canvas->fxAddScorePref_ = AddScoreFxTemplate();

    engine::GameObject* list = engine::GameObject::Create("ScoreListWindow", obj);
    auto* panel = list->AddComponent<engine::Image>();
    panel->color = {0.05f, 0.06f, 0.12f, 0.92f};
    panel->rectTransform().SetSize({560.0f, 700.0f});
    auto* window = list->AddComponent<ScoreListWindow>();
    window->stageManager_ = stage;
    window->scoreList_ = AddText(list, "ScoreList", {0.0f, 0.0f}, 28.0f, engine::TextAnchor::UpperLeft);
    // Leaves a margin of 30 on every side of the 560 by 700 panel. The text starts at the upper
    // left, so the list grows downwards.
    window->scoreList_->rectTransform().SetSize({500.0f, 640.0f});
    list->SetActive(false);
    return canvas;
}

// A meteor that crosses the background from right to left now and then.
FxBackground* BuildMeteor() {
    engine::GameObject* obj = engine::GameObject::Create("FxBackground");
    // Between the background canvas at 10 and the board, so the meteor passes over the backdrop
    // but behind columns and rings.
    obj->transform().SetLocalPosition({0.0f, 0.0f, 9.0f});
    // The clips write the meteor's local position, so a value set on the meteor itself would be
    // overwritten. The parent gives a separate place to move the whole flight.
    engine::GameObject* base = engine::GameObject::Create("MeteorBase", obj);
    engine::GameObject* meteor = engine::GameObject::Create("Meteor", base);
    static const engine::Sprite streak = ShapeSprite("meteor", 4, 4, {0.85f, 0.90f, 1.0f, 0.7f}, false);
    auto* sr = meteor->AddComponent<engine::SpriteRenderer>();
    sr->sprite = streak;
    sr->drawMode = engine::SpriteRenderer::DrawMode::Sliced;
    sr->size = {0.6f, 0.03f};
    auto* anim = meteor->AddComponent<engine::Animator>();
    auto idle = std::make_shared<engine::AnimationClip>("hidden", 0.1f);
    idle->AddCurve("", engine::AnimProperty::ColorA, {{0.0f, 0.0f}});
    auto fly = std::make_shared<engine::AnimationClip>("fly", 1.2f);
    // Crosses 9 units in 1.2 s, which is 7.5 units a second, while the next curve lowers it by 1.2
    // units.
    fly->AddCurve("", engine::AnimProperty::PositionX, {{0.0f, 4.5f}, {1.2f, -4.5f}});
    fly->AddCurve("", engine::AnimProperty::PositionY, {{0.0f, 0.6f}, {1.2f, -0.6f}});
    // Fades in over the first 0.2 s and out over the last 0.2 s, so the streak does not pop in or
    // out at the ends of its path.
    fly->AddCurve("", engine::AnimProperty::ColorA, {{0.0f, 0.0f}, {0.2f, 0.7f}, {1.0f, 0.7f}, {1.2f, 0.0f}});
    anim->AddClip(idle).AddClip(fly);
    anim->AddState("Hidden", "hidden");
    anim->AddState("Show", "fly", 1.0f, "Hidden");
    anim->AddTrigger("Show", "", "Show");
    auto* fx = obj->AddComponent<FxBackground>();
    fx->meteorBase_ = base;
    fx->meteor_ = anim;
    return fx;
}

engine::Slider* AddMeter(engine::GameObject* parent, const char* name, float minValue, float maxValue) {
    engine::GameObject* obj = engine::GameObject::Create(name, parent);
    auto* back = obj->AddComponent<engine::Image>();
    back->color = {1.0f, 1.0f, 1.0f, 0.12f};
    back->raycastTarget = false;
    back->rectTransform().SetSize({18.0f, 400.0f});
    engine::GameObject* fill = engine::GameObject::Create("Fill", obj);
    auto* fillImg = fill->AddComponent<engine::Image>();
    fillImg->color = {1.0f, 0.8f, 0.3f, 0.85f};
    fillImg->raycastTarget = false;
    auto* slider = obj->AddComponent<engine::Slider>();
    slider->minValue = minValue;
    slider->maxValue = maxValue;
    slider->direction = engine::Slider::Direction::BottomToTop;
    // The fill is a child of the meter's object, so the slider's pointer to it stays valid as long
    // as the meter exists.
    slider->fillRect = &fillImg->rectTransform();
    // The meter just displays a value, so the player must not be able to drag it.
    slider->SetInteractable(false);
    // Set after the limits, so the start value belongs to the new range, and without a
    // notification, as no change has happened that a listener should act on.
    slider->SetValueWithoutNotify(minValue);
    return slider;
}

BackgroundUiCanvas* BuildBackgroundCanvas(GameStageManager* stage, engine::Camera* camera) {
    engine::GameObject* obj = engine::GameObject::Create("BackgroundUiCanvas");
    // Order 0 against the front canvas's 1, and a depth behind everything on the board.
    AddCameraCanvas(obj, camera, 10.0f, 0);
    auto* canvas = obj->AddComponent<BackgroundUiCanvas>();
    canvas->stageManager_ = stage;
    engine::GameObject* base = engine::GameObject::Create("BucketBase", obj);
    canvas->bucketBase_ = base->AddComponent<engine::Image>();
    canvas->bucketBase_->color = {0.16f, 0.18f, 0.30f, 0.85f};
    canvas->bucketBase_->raycastTarget = false;
    canvas->bestScore_ = AddText(obj, "BestScore", {0.0f, -590.0f}, 30.0f);
    canvas->bestScore_->color = {0.75f, 0.80f, 1.0f};
    canvas->score_ = AddText(obj, "Score", {0.0f, -520.0f}, 52.0f);
    // The ranges are fixed here: 1 to 5 for the combo and 1 to 30 for the level. A longer level
    // table or a higher combo needs a new upper limit.
    canvas->comboSlider_ = AddMeter(obj, "ComboSlider", 1.0f, 5.0f);
    canvas->levelSlider_ = AddMeter(obj, "LevelSlider", 1.0f, 30.0f);
    canvas->levelText_ = AddText(obj, "LevelText", {-250.0f, -600.0f}, 28.0f);
    canvas->playTime_ = AddText(obj, "PlayTime", {250.0f, -600.0f}, 28.0f);
    // A template and not an object, so the canvas can make as many lines as the board has borders.
    // Each is 3 wide and 520 high, or 5.2 world units.
    canvas->bucketBorderLine_ = engine::Template("BucketBorderLine", [](engine::GameObject& root) {
        auto* img = root.AddComponent<engine::Image>();
        img->color = {1.0f, 1.0f, 1.0f, 0.18f};
        img->raycastTarget = false;
        img->rectTransform().SetSize({3.0f, 520.0f});
    });
    return canvas;
}

}  // namespace

// The host is kept as a plain pointer and is not owned, so it must stay alive while the stage uses
// it. The returned controller belongs to its scene object and must not be deleted by the caller.
GameStageManager* BuildGameStageScene(engine::Scene& /*scene*/, StageHost* host) {
    engine::GameObject* cameraObj = engine::GameObject::Create("Main Camera");
    cameraObj->transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto* camera = cameraObj->AddComponent<engine::Camera>();
    camera->orthographicSize = kOrthographicSize;

    engine::GameObject* managerObj = engine::GameObject::Create("GameStageManager");
    // The controller waits inactive until every reference is set.
    managerObj->SetActive(false);
    auto* stage = managerObj->AddComponent<GameStageManager>();
    stage->host_ = host;

    engine::GameObject* resObj = engine::GameObject::Create("GameStageResourceManager");
    auto* res = resObj->AddComponent<GameStageResourceManager>();
    FillResources(*res);
    stage->resourceManger = res;

    engine::GameObject* board = engine::GameObject::Create("Board");
    stage->board_ = board;
    stage->bucketPref = BucketTemplate();

    // The mover is a child of the board, so its position is local and shifting the board carries
    // it along with the buckets.
    engine::GameObject* moverObj = engine::GameObject::Create("Mover", board);
    moverObj->transform().SetLocalPosition({0.0f, CD().moverPosY, 0.0f});
    auto* mover = moverObj->AddComponent<Mover>();
    mover->stageManager_ = stage;
    const float h = CD().torusHeight;
    // Both skins are sized in ring heights plus 0.1. With a ring height of 0.5 the default body
    // would be 3.1 high and the extended one 4.1.
    mover->defaultMover_ = MoverSkinTemplate("MoverDefault", h * 3.0f, h * 6.0f + 0.1f);
    mover->extendMover_ = MoverSkinTemplate("MoverExtend", h * 2.0f, h * 8.0f + 0.1f);
    stage->mover_ = mover;

    // The play area: it covers the buckets and the mover, and everything the camera shows.
    engine::GameObject* sensorObj = engine::GameObject::Create("StageTouchSensor");
    // Depth 5 lies behind the front canvas and before the background canvas.
    sensorObj->transform().SetLocalPosition({0.0f, 0.0f, 5.0f});
    auto* area = sensorObj->AddComponent<engine::PointerArea>();
    // The height equals the camera's 12.8 units. The width of 40 still covers the view at an
    // aspect ratio of just over 3 to 1.
    area->size = {40.0f, kOrthographicSize * 2.0f};
    auto* sensor = sensorObj->AddComponent<StageTouchSensor>();
    sensor->owner_ = stage;
    stage->touchSensor = sensor;

    stage->fxRemoveLinePrefNew_ = RemoveLineFxTemplate();
    stage->shareScreen_ = engine::GameObject::Create("ShareScreen");
    // Both canvases need the camera to be laid out and the controller to read from, so they come
    // after those two.
    stage->uiCanvas = BuildFrontCanvas(stage, camera);
    stage->bgUiCanvas = BuildBackgroundCanvas(stage, camera);
    BuildMeteor();
    // Runs once the canvases are set on the controller and before it wakes, so whatever is
    // attached is there from the first frame.
    AttachStageWindows(*stage, *camera);

    managerObj->SetActive(true);

    // There may be no running application, so the pointer is tested before its options are read.
    // The auto player is added when the controller is already active and wired.
    const engine::Application* app = engine::Application::Current();
    if (app && app->Options().autoplay) {
        engine::GameObject::Create("StageAutoPlayer")->AddComponent<StageAutoPlayer>()->stageManager_ = stage;
    }
    return stage;
}

// The form for callers that have just a scene: it uses the default host and drops the controller
// pointer.
void BuildGameStageScene(engine::Scene& scene) { BuildGameStageScene(scene, StageHost::Default()); }
