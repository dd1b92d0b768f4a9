/*
 * Assembles the stage objects in code and wires them together. The helpers turn the pictures into
 * templates for rings, buckets and mover skins, which the controller and the mover instantiate
 * later. BuildStageBoard creates the controller inactive, then hands it the resources, the board,
 * the bucket template, the mover and the touch sensor, and returns it still inactive. Positions
 * come from the shared stage constants, so the drawn parts line up with the rings.
 */
#include "stage/StageBoard.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/PointerArea.h"
#include "kestrel/ui/OrthoCameraScaler.h"
#include "stage/Bucket.h"
#include "stage/GameStageManager.h"
#include "stage/GameStageResourceManager.h"
#include "stage/Mover.h"
#include "stage/MoverSkin.h"
#include "stage/StageTouchSensor.h"
#include "stage/Torus.h"

namespace {

using StageBoard::kCreateTorusPosY;
using StageBoard::kOrthographicSize;

const StageConstants& CD() {
    return GameStageManager::ConstDefine;
}

void FillResources(GameStageResourceManager& res, const StageBoardArt& art) {
    res.torusImages = art.torusImages;
    res.torusColors = art.torusColors;
    res.specialTorus = art.specialTorus;
    res.errorImage = art.errorTorus;
}

// A sprite with its pivot at the bottom centre, so that a sliced size grows upwards.
engine::Sprite BottomPivot(engine::Sprite sprite) {
    // The sprite is taken by value, so the caller's picture keeps its own pivot.
    sprite.pivot = {0.5f, 0.0f};
    return sprite;
}

// ---- Templates --------------------------------------------------------------------------------

engine::Template RingTemplate(const engine::Sprite& goldGlow) {
    // The builder captures the glow by value, so the template does not depend on the caller's art
    // staying alive. The inner template copies it once more for the same reason.
    return engine::Template("Torus", [goldGlow](engine::GameObject& root) {
        root.AddComponent<engine::SpriteRenderer>();
        Torus* torus = root.AddComponent<Torus>();
        // The gold glow is a halo just behind its ring.
        torus->goldFxPref = engine::Template("GoldFx", [goldGlow](engine::GameObject& glow) {
            glow.transform().SetLocalPosition({0.0f, 0.0f, 0.05f});
            glow.AddComponent<engine::SpriteRenderer>()->sprite = goldGlow;
        });
    });
}

engine::Template BucketTemplate(const StageBoardArt& art) {
    const engine::Template ring = RingTemplate(art.goldGlow);
    const engine::Template gold = art.gainGold;
    // Copies are taken for the builder, as it must not hold a reference to `art`.
    const engine::Sprite glassSprite = BottomPivot(art.bucketGlass);
    const engine::Sprite coverSprite = art.bucketCover;
    return engine::Template("Bucket", [ring, gold, glassSprite, coverSprite](engine::GameObject& root) {
        Bucket* bucket = root.AddComponent<Bucket>();
        bucket->torusPref = ring;
        bucket->gainGoldPref = gold;
        bucket->createTorusPosY_ = kCreateTorusPosY;
        // The column's glass behind the rings, and the covering over its top that hides the
        // waiting ring (depth -2) but not the one the preview item brings forward (depth -6).
        const float columnHeight = kCreateTorusPosY - CD().bucketPosY();
        auto* glass = engine::CreateSpriteObject(&root, "Glass", glassSprite, {0.0f, -0.08f, -1.0f});
        glass->drawMode = engine::SpriteRenderer::DrawMode::Sliced;
        glass->size = {CD().bucketWidth - 0.04f, columnHeight + 0.16f};
        engine::CreateSpriteObject(&root, "Cover", coverSprite, {0.0f, columnHeight + 0.05f, -4.0f});
    });
}

engine::Template MoverSkinTemplate(const char* name, const engine::Sprite& sprite, int slots) {
    return engine::Template(name, [sprite, slots](engine::GameObject& root) {
        const float h = CD().torusHeight;
        // The lowest slot of the mover is `slots - 6` rings below its origin.
        root.AddComponent<MoverSkin>(-0.2f - h * static_cast<float>(slots - CD().moverDefaultCapacity));
        auto* sr = root.AddComponent<engine::SpriteRenderer>();
        sr->sprite = BottomPivot(sprite);
        sr->drawMode = engine::SpriteRenderer::DrawMode::Sliced;
        sr->size = {1.0f, h * static_cast<float>(slots) + 0.4f};
    });
}

}  // namespace

engine::Camera* BuildStageCamera() {
    engine::GameObject* cameraObj = engine::GameObject::Create("Main Camera");
    // Smaller z is nearer to the camera, so it has to stand in front of the nearest ring depth,
    // -6.
    cameraObj->transform().SetLocalPosition({0.0f, 0.0f, -20.0f});
    auto* camera = cameraObj->AddComponent<engine::Camera>();
    camera->orthographicSize = kOrthographicSize;
    cameraObj->AddComponent<Quillon::Kestrel::Util::OrthoCameraScaler>();
    return camera;
}

GameStageManager* BuildStageBoard(StageHost* host, const StageBoardArt& art) {
    engine::GameObject* managerObj = engine::GameObject::Create("GameStageManager");
    // The controller waits inactive until every reference is set.
    managerObj->SetActive(false);
    auto* stage = managerObj->AddComponent<GameStageManager>();
    stage->host_ = host;

    engine::GameObject* resObj = engine::GameObject::Create("GameStageResourceManager");
    auto* res = resObj->AddComponent<GameStageResourceManager>();
    FillResources(*res, art);
    stage->resourceManager = res;

    engine::GameObject* board = engine::GameObject::Create("Board");
    stage->board_ = board;
    stage->bucketPref = BucketTemplate(art);

    engine::GameObject* moverObj = engine::GameObject::Create("Mover", board);
    moverObj->transform().SetLocalPosition({0.0f, CD().moverPosY, 0.0f});
    auto* mover = moverObj->AddComponent<Mover>();
    // Mover reads the passive skills through this pointer; without it, it falls back to the
    // default capacity and skin.
    mover->stageManager_ = stage;
    mover->defaultMover_ = MoverSkinTemplate("MoverDefault", art.moverDefault, 6);
    // Eight slots fit an added capacity of 2. Mover::SetSkin picks this skin for every added
    // capacity other than 0, so another amount would not match the picture.
    mover->extendMover_ = MoverSkinTemplate("MoverExtend", art.moverExtended, 8);
    stage->mover_ = mover;

    // The play area: it covers the buckets and the mover, and everything the camera shows.
    engine::GameObject* sensorObj = engine::GameObject::Create("StageTouchSensor");
    // Placed at depth 5, behind the rings and the mover skin.
    sensorObj->transform().SetLocalPosition({0.0f, 0.0f, 5.0f});
    auto* area = sensorObj->AddComponent<engine::PointerArea>();
    // The height is the camera's full 12.8 units; the width of 40 leaves room for wide screens.
    area->size = {40.0f, kOrthographicSize * 2.0f};
    auto* sensor = sensorObj->AddComponent<StageTouchSensor>();
    stage->touchSensor = sensor;
    return stage;
}
