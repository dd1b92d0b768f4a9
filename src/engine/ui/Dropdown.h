#pragma once
// A drop-down list on a DropdownModel: the caption shows the selected option; a click opens the
// list of options below it (over everything else on its canvas), a click on an option selects it
// (the model raises onValueChanged when the value changes) and closes the list, a click anywhere
// else closes it unchanged.
//
//   auto* dd = obj->AddComponent<engine::Dropdown>();
//   dd->captionText = caption;                    // a Text child
//   dd->model.options = {"English", "한국어"};
//   dd->model.onValueChanged.Subscribe([](int i) { ... });
//   dd->RefreshShownValue();

#include <string>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/DropdownModel.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class GameObject;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
  public:
    DropdownModel model;
    Text* captionText = nullptr;

    // The look of the opened list.
    float itemHeight = 72.0f;  // canvas units
    float itemFontSize = 34.0f;
    Sprite listSprite;  // background of the list (sliced when it has a border)
    Sprite itemSprite;  // background of the selected item
    Color listColor{0.12f, 0.13f, 0.2f, 0.97f};
    Color itemColor{1, 1, 1, 1};
    Color selectedColor{0.35f, 0.55f, 1.0f, 0.9f};
    Color textColor{1, 1, 1, 1};

    int value() const { return model.value; }
    void SetValue(int index) {
        model.SetValue(index);
        RefreshShownValue();
    }
    void RefreshShownValue();

    bool IsExpanded() const;
    void Show();
    void Hide();
    // The opened list (null when closed), for tests and scripts.
    GameObject* ListObject() const;
    void Select(int index);

    void OnPointerClick(const PointerEvent& e) override;

  protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    Ref<GameObject> list_;
    std::string shownCaption_;
    int shownValue_ = -1;
};

}  // namespace engine
