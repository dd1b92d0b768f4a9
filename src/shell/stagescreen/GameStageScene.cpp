#include "shell/stagescreen/GameStageScene.h"

#include <memory>
#include <string>

#include "data/TableManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "shell/GameRoots.h"
#include "shell/art/GameArt.h"
#include "shell/art/UiKit.h"
#include "shell/replay/ReplayLibrary.h"
#include "shell/replay/ReplayStageHost.h"
#include "shell/replay/WatchBar.h"
#include "shell/stagescreen/BackgroundUiCanvas.h"
#include "shell/stagescreen/FxBase.h"
#include "shell/stagescreen/GameStageUiCanvas.h"
#include "shell/stagescreen/StageScreenLook.h"
#include "stage/BucketCap.h"
#include "stage/GameStageManager.h"
#include "stage/GameStageResourceManager.h"
#include "stage/StageAutoPlayer.h"
#include "stage/StageBoard.h"
#include "stage/StageHost.h"
#include "stage/StageReplay.h"

namespace {

using StageBoard::kCreateTorusPosY;
using StageBoard::kGateCount;

const StageConstants& CD() {
    return GameStageManager::ConstDefine;
}

// ---- Pictures -----------------------------------------------------------------------------------

const GameArt& Art() {
    return GameArt::Instance();
}

// ---- Templates --------------------------------------------------------------------------------

// A fading rise, then the effect removes itself.
std::shared_ptr<engine::AnimationClip> RiseClip(const char* name, float seconds, float rise,
                                                const char* fadePath) {
    auto clip = std::make_shared<engine::AnimationClip>(name, seconds);
    clip->AddCurve("", engine::AnimProperty::PositionY, {{0.0f, 0.0f}, {seconds, rise}});
    // The fade takes up the last 40% of the clip: one of 1 second starts to fade at 0.6. With a
    // null path no alpha curve is added, and the picture vanishes at full strength.
    if (fadePath)
        clip->AddCurve(fadePath, engine::AnimProperty::ColorA, {{seconds * 0.6f, 1.0f}, {seconds, 0.0f}});
    // The message is handled by FxBase, so an object that plays this clip needs that component, or
    // it would stay in the scene after the rise.
    clip->AddEvent(seconds, "DestroySelf");
    return clip;
}

// The coin shown when gold is gained: it rises by 0.5 in 0.8 seconds without fading. FxBase is
// there to receive the clip's closing event.
engine::Template GainGoldTemplate() {
    return engine::Template("FxGainGold", [](engine::GameObject& root) {
        root.AddComponent<FxBase>();
        root.AddComponent<engine::SpriteRenderer>()->sprite = Art().GoldCoin();
        auto* anim = root.AddComponent<engine::Animator>();
        anim->AddClip(RiseClip("gain", 0.8f, 0.5f, nullptr));
        anim->AddState("Gain", "gain");
    });
}

// The board's pictures, from the game's art.
StageBoardArt BoardArt() {
    StageBoardArt art;
    // Image and color are added in the same pass, so index i means the same ring kind in both
    // lists.
    for (int i = 0; i < GameArt::kTorusKinds; ++i) {
        art.torusImages.push_back(Art().TorusImage(i));
        art.torusColors.push_back(Art().TorusColor(i));
    }
    art.specialTorus = Art().SpecialTorus();
    art.errorTorus = Art().ErrorTorus();
    art.goldGlow = Art().GoldGlow();
    art.bucketGlass = Art().BucketGlass();
    art.bucketCover = Art().BucketCover();
    art.moverDefault = Art().MoverDefault();
    art.moverExtended = Art().MoverExtended();
    art.gainGold = GainGoldTemplate();
    return art;
}

// The text box is 600 wide and centred on `at`, so side-aligned text starts or ends 300 away from
// it. Callers make up for that: the best score passes 8 + 300 with left alignment, and its first
// digit stands at x = 8.
engine::Text* AddText(engine::GameObject* parent, const char* name, engine::Vector2 at, float size,
                      engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter,
                      engine::Color color = engine::Color::White()) {
    engine::Text* t = UiKit::Label(parent, "", size, {600.0f, size * 1.5f}, {0.0f, 0.0f}, anchor, color);
    t->gameObject().SetName(name);
    // A number too long for the box runs on in one line instead of breaking into a second.
    t->wrap = false;
    t->gameObject().transform().SetLocalPosition({at.x, at.y, 0.0f});
    return t;
}

// The play screen's readouts under the board: the score in the middle with the best under it, the
// level and its lines bar on the left, the gold on the right.
constexpr float kHudRowY = -500.0f;
// Shared by the coins of both canvases. They must use the same spot, since one is drawn exactly
// over the other.
constexpr float kGoldX = 190.0f;
// The level label and the lines bar are both centred here, the bar 50 lower.
constexpr float kLevelX = -175.0f;

// ---- Canvases ---------------------------------------------------------------------------------

engine::Canvas* AddCameraCanvas(engine::GameObject* obj, engine::Camera* camera, float planeZ, int order) {
    auto* canvas = obj->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->planeZ = planeZ;
    canvas->sortingOrder = order;
    // Placed in front of the camera now, so that widgets positioned in the world land right.
    canvas->Layout();
    return canvas;
}

GameStageUiCanvas* BuildFrontCanvas(GameStageManager* stage, engine::Camera* camera) {
    engine::GameObject* obj = engine::GameObject::Create("GameStageUiCanvas");
    // In front of the whole board.
    AddCameraCanvas(obj, camera, -10.0f, 1);
    auto* canvas = obj->AddComponent<GameStageUiCanvas>();
    canvas->stageManager_ = stage;

    engine::GameObject* capObj = engine::GameObject::Create("BucketCap", obj);
    capObj->AddComponent<engine::RectTransform>();
    auto* cap = capObj->AddComponent<BucketCap>();
    cap->torusGateOn_ = Art().GateOn();
    cap->torusGateOff_ = Art().GateOff();
    for (int i = 0; i < kGateCount; ++i) {
        engine::GameObject* gate = engine::GameObject::Create("Gate" + std::to_string(i), capObj);
        auto* img = gate->AddComponent<engine::Image>();
        img->raycastTarget = false;
        img->rectTransform().SetSize({CD().bucketWidth * 100.0f, 20.0f});
        gate->transform().SetLocalPosition(
            {CD().GetBucketPosX(i) * 100.0f, (kCreateTorusPosY + 0.38f) * 100.0f, 0.0f});
        cap->torusGateList_.push_back(img);
    }
    canvas->bucketCap_ = cap;

    engine::GameObject* gold = engine::GameObject::Create("GoldUiGroup", obj);
    gold->AddComponent<engine::RectTransform>();
    // Over the background canvas's own coin, which stays with its balance through the whole game.
    UiKit::Icon(gold, Art().GoldCoin(), {44.0f, 44.0f}, {kGoldX, kHudRowY});
    canvas->goldUiGroup_ = gold;

    canvas->removeMultiLine_ = BuildChainBanner(*obj);
    canvas->levelUpBanner_ = BuildLevelUpBanner(*obj, &canvas->levelUpTitle_, &canvas->levelUpLevel_);
    canvas->fxAddScorePref_ = FloatingScoreTemplate();
    // The pause panel and the windows come with the window canvas (AttachStageWindows).
    return canvas;
}

engine::Slider* AddMeter(engine::GameObject* parent, const char* name, float minValue, float maxValue,
                         engine::Color tint) {
    engine::Slider* slider = UiKit::Meter(parent, {26.0f, 300.0f}, {0.0f, 0.0f}, true, tint);
    slider->gameObject().SetName(name);
    // The meters only show; taps go through to the play area.
    for (auto* g : slider->gameObject().GetComponentsInChildren<engine::Graphic>()) g->raycastTarget = false;
    slider->minValue = minValue;
    slider->maxValue = maxValue;
    // The range is set first, so the starting value is its lower end, and no change handler runs
    // while the scene is being built.
    slider->SetValueWithoutNotify(minValue);
    return slider;
}

BackgroundUiCanvas* BuildBackgroundCanvas(engine::Camera* camera) {
    engine::GameObject* obj = engine::GameObject::Create("BackgroundUiCanvas");
    AddCameraCanvas(obj, camera, 10.0f, 0);
    auto* canvas = obj->AddComponent<BackgroundUiCanvas>();
    canvas->bucketBase_ = UiKit::Inset(obj, {100.0f, 100.0f});
    canvas->bucketBase_->gameObject().SetName("BucketBase");
    canvas->bucketBase_->sprite = Art().BucketBase();
    canvas->bucketBase_->raycastTarget = false;
    // The best in a cool white, so that it never reads as a gold counter.
    // "Best" and the number either side of the middle.
    canvas->bestCaption_ = AddText(obj, "BestCaption", {-8.0f - 300.0f, -575.0f}, 26.0f,
                                   engine::TextAnchor::MiddleRight, {0.75f, 0.85f, 1.0f, 0.8f});
    canvas->bestScore_ = AddText(obj, "BestScore", {8.0f + 300.0f, -575.0f}, 28.0f,
                                 engine::TextAnchor::MiddleLeft, {0.75f, 0.85f, 1.0f, 1.0f});
    canvas->score_ = AddText(obj, "Score", {0.0f, -512.0f}, 56.0f);
    canvas->comboSlider_ = AddMeter(obj, "ComboSlider", 1.0f, 5.0f, {1.0f, 0.6f, 0.15f, 1.0f});
    canvas->levelSlider_ = AddMeter(obj, "LevelSlider", 1.0f, 30.0f, {0.3f, 0.9f, 1.0f, 1.0f});
    canvas->levelText_ = AddText(obj, "LevelText", {-250.0f, -600.0f}, 28.0f);
    canvas->levelLabel_ = AddText(obj, "LevelLabel", {kLevelX, kHudRowY}, 30.0f);
    engine::Slider* bar =
        UiKit::Meter(obj, {170.0f, 34.0f}, {kLevelX, kHudRowY - 50.0f}, false, {0.3f, 0.9f, 1.0f, 1.0f});
    bar->gameObject().SetName("LinesBar");
    for (auto* g : bar->gameObject().GetComponentsInChildren<engine::Graphic>()) g->raycastTarget = false;
    canvas->linesBar_ = bar;
    canvas->linesText_ = AddText(&bar->gameObject(), "LinesText", {0.0f, 0.0f}, 22.0f);
    // The gold balance: a coin and its number, right of the score.
    engine::Image* coin = UiKit::Icon(obj, Art().GoldCoin(), {44.0f, 44.0f}, {kGoldX, kHudRowY});
    canvas->goldText_ = AddText(obj, "GoldText", {kGoldX + 30.0f + 300.0f, kHudRowY}, 32.0f,
                                engine::TextAnchor::MiddleLeft, {1.0f, 0.85f, 0.35f, 1.0f});
    for (engine::Component* r : std::initializer_list<engine::Component*>{
             canvas->bestCaption_, canvas->bestScore_, canvas->score_, canvas->levelLabel_, canvas->linesBar_,
             coin, canvas->goldText_})
        canvas->readouts_.push_back(&r->gameObject());
    canvas->playTime_ = AddText(obj, "PlayTime", {250.0f, -600.0f}, 28.0f);
    canvas->bucketBorderLine_ = engine::Template("BucketBorderLine", [](engine::GameObject& root) {
        auto* img = root.AddComponent<engine::Image>();
        img->sprite = Art().BorderLine();
        img->raycastTarget = false;
        // A full column of 12 rings and a little more.
        img->rectTransform().SetSize({12.0f, 100.0f * CD().torusHeight * 12.0f + 25.0f});
    });
    return canvas;
}

}  // namespace

GameStageManager* BuildGameStageScene(engine::Scene& /*scene*/, StageHost* host) {
    // A game to watch plays on this same screen, through a host of its own that changes nothing of
    // the player's (kept until the next watch: the scene's objects point to it until torn down).
    static std::unique_ptr<ReplayStageHost> watchHost;
    const std::shared_ptr<const StageReplay> watch = ReplayLibrary::PendingWatch();
    if (watch) {
        StageHost* game = host ? host : StageHost::Default();
        GameRoots* roots = GameRoots::Current();
        if (game) {
            watchHost =
                std::make_unique<ReplayStageHost>(*game, watch, roots ? &roots->tables().ItemTbl() : nullptr);
            host = watchHost.get();
        }
    }
    engine::Camera* camera = BuildStageCamera();
    camera->backgroundColor = {0.04f, 0.06f, 0.14f, 1.0f};
    // The sky (BuildSky) covers the whole view: no picture of its own behind it.

    GameStageManager* stage = BuildStageBoard(host, BoardArt());
    stage->fxRemoveLinePrefNew_ = RowFlashTemplate();
    stage->shareScreen_ = engine::GameObject::Create("ShareScreen");
    GameStageUiCanvas* ui = BuildFrontCanvas(stage, camera);
    // The screen plays the game's sounds through the same host as the stage, not through the stage.
    ui->host_ = host ? host : StageHost::Default();
    stage->uiCanvas = ui;
    BackgroundUiCanvas* bg = BuildBackgroundCanvas(camera);
    if (ui->goldUiGroup_) {
        if (engine::GameObject* t = ui->goldUiGroup_->Find("GoldText"))
            bg->goldText_ = t->GetComponent<engine::Text>();
    }
    // The front canvas's gold group (its coin and balance) moves with the readouts.
    if (ui->goldUiGroup_) bg->readouts_.push_back(ui->goldUiGroup_);
    for (engine::Component* c : std::initializer_list<engine::Component*>{ui, bg}) {
        if (auto* canvas = c->GetComponent<engine::Canvas>()) bg->cameraCanvases_.push_back(canvas);
    }
    stage->bgUiCanvas = bg;
    BuildMeteor(*camera);
    BuildSky(*camera);
    AttachStageWindows(*stage, *ui);

    if (watch) {
        stage->SetPlayback(watch);
        WatchBar* bar = WatchBar::Build(*stage, *camera, ReplayLibrary::WatchFromCommandLine());
        if (stage->resourceManager) {
            for (int kind = 0; kind < 8; ++kind)
                bar->ringColors_.push_back(stage->resourceManager->GetTorusColor(kind));
        }
    }
    stage->gameObject().SetActive(true);

    const engine::Application* app = engine::Application::Current();
    if (!watch && app && app->Options().Flag("autoplay")) {
        auto* player = engine::GameObject::Create("StageAutoPlayer")->AddComponent<StageAutoPlayer>();
        player->stageManager_ = stage;
        const std::string profile = app->Options().Value("autoplay");
        if (const StageAutoPlayer::Profile* p =
                StageAutoPlayer::FindProfile(profile.empty() ? "default" : profile))
            player->UseProfile(*p);
        player->Seed(app->Options().seed.value_or(0));
    }
    return stage;
}

void BuildGameStageScene(engine::Scene& scene) {
    BuildGameStageScene(scene, StageHost::Default());
}
