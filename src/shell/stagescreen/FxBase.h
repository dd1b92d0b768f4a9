#pragma once
// A short-lived effect that removes its own scene object: its animation sends "DestroySelf" at
// its end.

#include "engine/core/Component.h"

class FxBase : public engine::Component {
  public:
    void DestroySelf();

  protected:
    void Awake() override;
};
