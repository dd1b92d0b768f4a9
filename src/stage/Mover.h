#pragma once
// The player's carrier below the bucket row: a last-in, first-out stack of rings that slides
// under one bucket at a time. Its look is a skin made from the default or the extended template.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace engine {
class GameObject;
}
class StageController;
class Torus;

class Mover : public engine::Component {
  public:
    StageController* stageManager_ = nullptr;  // set by the scene builder
    engine::Template defaultMover_;
    engine::Template extendMover_;

    void Init();
    void SetSkin();
    bool Push(Torus* torus);
    Torus* Pop();
    float GetTorusPosY(int count) const;
    int Count() const { return static_cast<int>(torusStack_.size()); }
    bool HasSpace() const { return Count() < capacity_; }
    void DestroyTorus();

    int Capacity() const { return capacity_; }
    const std::vector<Torus*>& torusStack() const { return torusStack_; }
    engine::GameObject* skin() const { return skin_; }

  private:
    engine::GameObject* skin_ = nullptr;
    std::vector<Torus*> torusStack_;
    int capacity_ = 6;
    int addCapacity_ = 0;
};
