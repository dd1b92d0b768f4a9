#pragma once
// One ring: its type (colour), whether it is a gold ring, and the speed factor of its type. A ring
// moves itself down by the fall distance of one play update; where it rests is its container's
// business (bucket or mover).

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
}
class StageController;

class Torus : public engine::Component {
  public:
    engine::GameObject* goldFx = nullptr;  // the gold glow, a child of the ring
    // Makes the glow the first time the ring turns gold: most rings never do, and a board full of
    // idle glow objects would cost every frame.
    engine::Template goldFxPref;

    void Init(StageController* stageManager, int typeId);

    int TypeId() const { return typeId_; }
    void SetTypeId(int typeId) { typeId_ = typeId; }
    bool IsGold() const { return isGold_; }
    // Becoming gold lights the glow; clearing the flag leaves the glow as it is.
    void SetIsGold(bool gold);
    float SpeedFactor() const { return xSpeedByTorusType_; }

    float CalcMoveDistance(float delayRate) const;
    void MoveDown(float delayRate);
    void ShowHide(bool show);

    float PosY() const;
    void SetPosY(float y);
    float PosZ() const;
    void SetPosZ(float z);

    // The image the ring shows (the resource manager's image for its type).
    const engine::Sprite& Image() const;

    static const std::array<float, 10> xSpeedByTypeArray;

  private:
    StageController* stageManager_ = nullptr;
    float xSpeedByTorusType_ = 1.0f;
    bool isGold_ = false;
    int typeId_ = 0;
    engine::Sprite image_;  // shown on the ring's sprite renderer when it has one
};
