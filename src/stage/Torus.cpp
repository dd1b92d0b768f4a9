/*
 * Gives a ring its type's speed factor and sprite, shows its gold effect and moves it down. Init
 * comes first: it stores the controller that CalcMoveDistance takes the speed from, and without
 * one the distance is 0. Positions are local to the parent and live only in the transform.
 */
#include "stage/Torus.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "stage/PassiveSkillManager.h"
#include "stage/StageController.h"

const std::array<float, 10> Torus::xSpeedByTypeArray = {1.0f, 0.9f, 0.8f, 0.7f, 1.1f,
                                                        1.2f, 1.3f, 1.4f, 1.5f, 1.6f};

void Torus::Init(StageController* stageManager, int typeId) {
    stageManager_ = stageManager;
    typeId_ = typeId;
    // The special type and ids outside the table skip the lookup, so the ring keeps the factor it
    // already had.
    if (typeId != StageController::ConstDefine.specialTorusId && typeId >= 0 &&
        typeId < static_cast<int>(xSpeedByTypeArray.size())) {
        xSpeedByTorusType_ = xSpeedByTypeArray[static_cast<size_t>(typeId)];
    }
    // When there is no image for the type, the previous sprite stays and is still handed to the
    // renderer below.
    if (const engine::Sprite* image = stageManager_ ? stageManager_->TorusImage(typeId_) : nullptr)
        image_ = *image;
    if (auto* sr = GetComponent<engine::SpriteRenderer>()) sr->sprite = image_;
    if (goldFx) goldFx->SetActive(false);
}

void Torus::SetIsGold(bool gold) {
    isGold_ = gold;
    if (!gold) return;
    // The effect is created the first time the ring turns gold, then reused.
    if (!goldFx && goldFxPref.IsValid()) goldFx = goldFxPref.Instantiate(&gameObject());
    if (goldFx) goldFx->SetActive(true);
}

float Torus::CalcMoveDistance(float delayRate) const {
    const float speed = stageManager_ ? stageManager_->Speed() : 0.0f;
    const float dec = (stageManager_ && stageManager_->passiveSkill())
                          ? stageManager_->passiveSkill()->decTorusSpeed_
                          : 0.0f;
    // Single precision, in this order: replays and the tests depend on the exact distances.
    const float perStep = speed * xSpeedByTorusType_;
    // dec is a percentage taken off: speed 2, type 1 (0.9), dec 20 and delayRate 1 give 1.8 * 80 /
    // 100 = 1.44.
    const float slowed = perStep * (100.0f - dec);
    return slowed / 100.0f * delayRate;
}

void Torus::MoveDown(float delayRate) {
    SetPosY(PosY() - CalcMoveDistance(delayRate));
}

void Torus::ShowHide(bool show) {
    gameObject().SetActive(show);
}

float Torus::PosY() const {
    return transform().LocalPosition().y;
}

void Torus::SetPosY(float y) {
    engine::Vector3 p = transform().LocalPosition();
    p.y = y;
    transform().SetLocalPosition(p);
}

float Torus::PosZ() const {
    return transform().LocalPosition().z;
}

void Torus::SetPosZ(float z) {
    engine::Vector3 p = transform().LocalPosition();
    p.z = z;
    transform().SetLocalPosition(p);
}

const engine::Sprite& Torus::Image() const {
    return image_;
}
