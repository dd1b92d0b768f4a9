#include "stage/GameStageScene.h"

#include <string>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "shell/stagescreen/BackgroundUiCanvas.h"
#include "shell/stagescreen/FxAddScore.h"
#include "shell/stagescreen/FxBase.h"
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

// Height (stage coordinates) at which a bucket makes its next ring: just above the tallest board.
constexpr float kCreateTorusPosY = 5.9f;
// Gates over the columns: as many as the widest board may use.
constexpr int kGateCount = 10;

engine::Template RingTemplate() {
    return engine::Template("Torus", [](engine::GameObject& root) {
        Torus* torus = root.AddComponent<Torus>();
        engine::GameObject* glow = engine::GameObject::Create("GoldFx", &root);
        glow->SetActive(false);
        torus->goldFx = glow;
    });
}

engine::Template GainGoldTemplate() {
    return engine::Template("FxGainGold", [](engine::GameObject& root) {
        root.AddComponent<FxBase>()->lifeTime_ = 0.8f;
    });
}

engine::Template BucketTemplate() {
    const engine::Template ring = RingTemplate();
    const engine::Template gold = GainGoldTemplate();
    return engine::Template("Bucket", [ring, gold](engine::GameObject& root) {
        Bucket* bucket = root.AddComponent<Bucket>();
        bucket->torusPref = ring;
        bucket->gainGoldPref = gold;
        bucket->createTorusPosY_ = kCreateTorusPosY;
    });
}

engine::Template MoverSkinTemplate(const char* name, float posY) {
    return engine::Template(name, [posY](engine::GameObject& root) { root.AddComponent<MoverSkin>(posY); });
}

engine::Template RemoveLineFxTemplate() {
    return engine::Template("FxRemoveLine", [](engine::GameObject& root) {
        auto* fx = root.AddComponent<MatchEffectNew>();
        fx->glowLeft_ = engine::GameObject::Create("GlowLeft", &root);
        fx->glowRight_ = engine::GameObject::Create("GlowRight", &root);
        fx->lightning_ = engine::GameObject::Create("Lightning", &root);
    });
}

engine::Template AddScoreFxTemplate() {
    return engine::Template("FxAddScore", [](engine::GameObject& root) {
        auto* fx = root.AddComponent<FxAddScore>();
        fx->lifeTime_ = 1.0f;
        fx->scoreText_ = engine::GameObject::Create("Score", &root);
        fx->xScoreText_ = engine::GameObject::Create("XScore", &root);
    });
}

void FillResources(GameStageResourceManager& res) {
    res.errorImage = "torus_error";
    res.specialTorus = "torus_special";
    static const engine::Color colors[10] = {
        {0.93f, 0.26f, 0.26f}, {0.98f, 0.62f, 0.16f}, {0.98f, 0.88f, 0.22f}, {0.36f, 0.80f, 0.30f},
        {0.20f, 0.74f, 0.86f}, {0.26f, 0.42f, 0.93f}, {0.62f, 0.36f, 0.90f}, {0.95f, 0.45f, 0.75f},
        {0.60f, 0.42f, 0.26f}, {0.62f, 0.64f, 0.68f},
    };
    for (int i = 0; i < 10; ++i) {
        res.torusImages.push_back("torus_" + std::to_string(i));
        res.torusColors.push_back(colors[i]);
    }
}

GameStageUiCanvas* BuildFrontCanvas(GameStageManager* stage) {
    engine::GameObject* obj = engine::GameObject::Create("GameStageUiCanvas");
    auto* canvas = obj->AddComponent<GameStageUiCanvas>();
    canvas->stageManager_ = stage;
    canvas->goldUiGroup_ = engine::GameObject::Create("GoldUiGroup", obj);
    canvas->removeMultiLine_ = engine::GameObject::Create("RemoveMultiLine", obj);
    canvas->removeMultiLine_->SetActive(false);
    canvas->pausePanel_ = engine::GameObject::Create("PausePanel", obj);
    canvas->pausePanel_->SetActive(false);
    canvas->fxAddScorePref_ = AddScoreFxTemplate();

    engine::GameObject* capObj = engine::GameObject::Create("BucketCap", obj);
    auto* cap = capObj->AddComponent<BucketCap>();
    cap->torusGateOn_ = "gate_on";
    cap->torusGateOff_ = "gate_off";
    const _ConstDefine& cd = GameStageManager::ConstDefine;
    for (int i = 0; i < kGateCount; ++i) {
        engine::GameObject* gate = engine::GameObject::Create("Gate" + std::to_string(i), capObj);
        gate->transform().SetPosition({cd.GetBucketPosX(i), kCreateTorusPosY, -4.0f});
        cap->torusGateList_.push_back(gate);
    }
    canvas->bucketCap_ = cap;
    return canvas;
}

BackgroundUiCanvas* BuildBackgroundCanvas(GameStageManager* stage) {
    engine::GameObject* obj = engine::GameObject::Create("BackgroundUiCanvas");
    auto* canvas = obj->AddComponent<BackgroundUiCanvas>();
    canvas->stageManager_ = stage;
    canvas->bestScore_ = engine::GameObject::Create("BestScore", obj);
    canvas->score_ = engine::GameObject::Create("Score", obj);
    canvas->bucketBase_ = engine::GameObject::Create("BucketBase", obj);
    canvas->comboSlider_ = engine::GameObject::Create("ComboSlider", obj);
    canvas->levelSlider_ = engine::GameObject::Create("LevelSlider", obj);
    canvas->levelText_ = engine::GameObject::Create("LevelText", obj);
    canvas->playTime_ = engine::GameObject::Create("PlayTime", obj);
    canvas->bucketBorderLine_ = engine::Template("BucketBorderLine", [](engine::GameObject&) {});
    return canvas;
}

}  // namespace

GameStageManager* BuildGameStageScene(engine::Scene& /*scene*/, StageHost* host) {
    engine::GameObject* managerObj = engine::GameObject::Create("GameStageManager");
    // The controller is made inactive first so that every reference is set before it wakes.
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

    engine::GameObject* moverObj = engine::GameObject::Create("Mover", board);
    moverObj->transform().SetLocalPosition({0.0f, GameStageManager::ConstDefine.moverPosY, 0.0f});
    auto* mover = moverObj->AddComponent<Mover>();
    mover->stageManager_ = stage;
    mover->defaultMover_ = MoverSkinTemplate("MoverDefault", -0.35f);
    mover->extendMover_ = MoverSkinTemplate("MoverExtend", -0.75f);
    stage->mover_ = mover;

    engine::GameObject* sensorObj = engine::GameObject::Create("StageTouchSensor");
    auto* sensor = sensorObj->AddComponent<StageTouchSensor>();
    sensor->owner_ = stage;
    stage->touchSensor = sensor;

    stage->fxRemoveLinePrefNew_ = RemoveLineFxTemplate();
    stage->shareScreen_ = engine::GameObject::Create("ShareScreen");
    stage->uiCanvas = BuildFrontCanvas(stage);
    stage->bgUiCanvas = BuildBackgroundCanvas(stage);

    managerObj->SetActive(true);

    const engine::Application* app = engine::Application::Current();
    if (app && app->Options().autoplay) {
        engine::GameObject::Create("StageAutoPlayer")->AddComponent<StageAutoPlayer>()->stageManager_ = stage;
    }
    return stage;
}

void BuildGameStageScene(engine::Scene& scene) { BuildGameStageScene(scene, StageHost::Default()); }
