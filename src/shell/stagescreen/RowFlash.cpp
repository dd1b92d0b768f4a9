/*
 * Sizes, plays and removes the flash over a removed row. Init fits the glows and the lightning to
 * the current difficulty, Play fires the parts and starts CheckEnd, and that routine destroys the
 * object once the right glow has died out.
 */
#include "shell/stagescreen/RowFlash.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/GameObject.h"
#include "stage/GameStageManager.h"

namespace {
// Maps difficulties 1 to 3 onto array places 0 to 2 and holds others at the nearest end, so 0
// gives 0 and 5 gives 2. With no stage in the scene it uses 1, the first place.
size_t DifficultyIndex() {
    const GameStageManager* stage = engine::FindObjectOfType<GameStageManager>();
    const int d = stage ? static_cast<int>(stage->CurrentLevelDifficulty()) : 1;
    return static_cast<size_t>(d < 1 ? 0 : d > 3 ? 2 : d - 1);
}
}  // namespace

void RowFlash::Init() {
    const size_t d = DifficultyIndex();
    if (glowRight_) {
        const engine::Vector3 right = glowRight_->transform().LocalPosition();
        glowRight_->transform().SetLocalPosition({positionX[d], right.y, right.z});
        // The left glow mirrors the right one and takes its height and depth too, so only the
        // right glow's placing matters.
        if (glowLeft_) glowLeft_->transform().SetLocalPosition({-positionX[d], right.y, right.z});
    }
    if (lightning_) {
        engine::Vector3 s = lightning_->transform().LocalScale();
        s.x = scaleX[d];
        lightning_->transform().SetLocalScale(s);
    }
}

void RowFlash::Play() {
    if (centerAni_) centerAni_->SetTrigger("show");
    if (glowLeft_) glowLeft_->Play();
    if (glowRight_) glowRight_->Play();
    // Started after the glows: CheckEnd ends as soon as it finds no emission and no live
    // particles, which would be true before Play.
    StartRoutine(CheckEnd());
}

engine::Routine RowFlash::CheckEnd() {
    while (glowRight_ && (glowRight_->isEmitting() || glowRight_->particleCount() > 0)) {
        co_await engine::WaitSeconds{0.2f};
    }
    // Without a right glow the loop never runs and the object goes at once.
    engine::GameObject::Destroy(&gameObject());
}
