#pragma once
// A short-lived effect that removes its own scene object when its animation ends.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class FxBase : public engine::Component {
public:
    // Seconds until the effect removes itself when no animation ends it (0: only DestroySelf).
    float lifeTime_ = 0.0f;

    void DestroySelf();

protected:
    void Start() override;

private:
    engine::Routine DestroyAfterLifeTime();
};
