#pragma once
// A waiting panel for cloud requests: first a spinning timer, then a message window that says
// whether progress is being saved or loaded.

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class CloudWaitPanel : public engine::Component {
  public:
    engine::GameObject* waitTimer_ = nullptr;
    engine::GameObject* waitWindow_ = nullptr;
    engine::Text* save_ = nullptr;
    engine::Text* load_ = nullptr;

    void WindowShowHide(bool show);
    void Init();
    void ShowWaitWindow(bool save);
};
