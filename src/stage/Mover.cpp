/*
 * Keeps a stack of rings: Push parents a ring to the mover and places it in the next free slot,
 * and Pop returns the last one pushed. Init belongs before the first Push, because it reads the
 * added capacity that the ring limit, the slot heights and the choice of skin depend on.
 */
#include "stage/Mover.h"

#include "engine/core/GameObject.h"
#include "stage/MoverSkin.h"
#include "stage/PassiveSkillManager.h"
#include "stage/StageController.h"
#include "stage/Torus.h"

void Mover::Init() {
    const PassiveSkillManager* skill = stageManager_ ? stageManager_->passiveSkill() : nullptr;
    addCapacity_ = skill ? skill->addMoverCapacity_ : 0;
    capacity_ = StageController::ConstDefine.moverDefaultCapacity + addCapacity_;
    SetSkin();
    engine::Vector3 p = transform().LocalPosition();
    p.x = 0.0f;
    transform().SetLocalPosition(p);
}

void Mover::SetSkin() {
    if (skin_) {
        engine::GameObject::Destroy(skin_);
        skin_ = nullptr;
    }
    const PassiveSkillManager* skill = stageManager_ ? stageManager_->passiveSkill() : nullptr;
    const engine::Template& pref = (skill && skill->addMoverCapacity_ != 0) ? extendMover_ : defaultMover_;
    if (!pref.IsValid()) return;
    skin_ = pref.Instantiate(&gameObject());
    if (!skin_) return;
    skin_->SetActive(true);
    const MoverSkin* ms = skin_->GetComponent<MoverSkin>();
    const float height = ms ? ms->posY_ : -0.35f;
    // Depth 2 puts the skin behind the rings, which stand at -2.
    skin_->transform().SetLocalPosition({0.0f, height, 2.0f});
    skin_->transform().SetLocalScale(engine::Vector3::One());
}

bool Mover::Push(Torus* torus) {
    if (Count() >= capacity_) return false;
    torus->gameObject().SetParent(&gameObject(), false);
    // Count() does not include the new ring yet, so it is the index of the free slot; the ring is
    // placed before push_back for that reason.
    torus->transform().SetLocalPosition(
        {0.0f, GetTorusPosY(Count()), StageController::ConstDefine.torusPosZ});
    torusStack_.push_back(torus);
    if (stageManager_) stageManager_->RingMoved(false);
    return true;
}

Torus* Mover::Pop() {
    if (torusStack_.empty()) return nullptr;
    Torus* top = torusStack_.back();
    torusStack_.pop_back();
    return top;
}

// Centre height of a slot, counted from 0. Added capacity shifts the stack down so that its top
// stays put: with rings 0.4 high, slot 5 of 6 and slot 7 of 8 both lie at 2.2.
float Mover::GetTorusPosY(int count) const {
    const float h = StageController::ConstDefine.torusHeight;
    return static_cast<float>(count) * h + h / 2.0f - h * static_cast<float>(addCapacity_);
}

void Mover::DestroyTorus() {
    for (Torus* t : torusStack_) engine::GameObject::Destroy(&t->gameObject());
    torusStack_.clear();
}
