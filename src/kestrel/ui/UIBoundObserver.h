#pragma once
// Watches a widget's rectangle and raises OnChange(bottom-left, top-right) in world space in
// every frame in which it moved or changed size.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}

namespace Quillon::Kestrel::Util {

using ChangeEvent = engine::Event<engine::Vector3, engine::Vector3>;

class UIBoundObserver : public engine::Component {
  public:
    ChangeEvent OnChange;
    engine::RectTransform* cmpRect = nullptr;
    std::array<engine::Vector3, 4> corners{};

    void Notify();

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace Quillon::Kestrel::Util
