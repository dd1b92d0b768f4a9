#include "shell/stagescreen/FxBase.h"

#include "engine/core/GameObject.h"

void FxBase::DestroySelf() { engine::GameObject::Destroy(&gameObject()); }

void FxBase::Start() {
    if (lifeTime_ > 0.0f) StartRoutine(DestroyAfterLifeTime());
}

engine::Routine FxBase::DestroyAfterLifeTime() {
    co_await engine::WaitSeconds{lifeTime_};
    DestroySelf();
}
