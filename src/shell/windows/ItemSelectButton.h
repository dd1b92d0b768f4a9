#pragma once
// One item of the item selection: icon, price, a check mark when chosen, and a tint that tells
// whether the remaining gold still covers it.

#include "data/ItemData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class ShopItemGroup;

class ItemSelectButton : public engine::Component {
  public:
    engine::Image* icon_ = nullptr;
    engine::Text* price_ = nullptr;
    engine::GameObject* checkMark_ = nullptr;
    engine::Color enabledColor_{1, 1, 1, 1};
    engine::Color disabledColor_{0.55f, 0.55f, 0.6f, 0.6f};
    ShopItemGroup* shopItemGroup_ = nullptr;
    bool IsSelected = false;

    const ItemData& itemData() const { return itemData_; }

    void Init(const ItemData& it, ShopItemGroup* group);
    void OnItemSelectButtonClick();
    void UpdateEnable(int remainGold);
    void SetColor(engine::Color cl);
    // Whether the tint is the enabled one (what the player sees).
    bool LooksEnabled() const { return looksEnabled_; }

  private:
    ItemData itemData_;
    bool looksEnabled_ = true;
};
