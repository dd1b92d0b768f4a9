#pragma once
// The item selection before a game: every item of the item table as a key with its icon and
// price. Any set of items whose prices the player's gold covers can be chosen; the tints show what
// the remaining gold could still buy. Gold is paid, and the items stored, only on Ready.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class ItemDescription;
class ItemSelectButton;
class StartButton;

class ShopItemGroup : public engine::Component {
  public:
    engine::Template shopItemPref_;
    engine::GameObject* content_ = nullptr;
    ItemDescription* itemDesc_ = nullptr;
    StartButton* startButton_ = nullptr;
    std::vector<ItemSelectButton*> shopItemList_;
    int shopItemColumns_ = 2;
    float shopItemHeight_ = 160.0f;
    // Shows the gold left after the chosen items (may be left empty).
    engine::Text* remainGold_ = nullptr;

    void Init();
    void Clear();
    void SetContentHeight(int shopItemCount);
    int GetPriceSumOfSelectedItem() const;
    int RemainGold() const;
    void OnItemSelectButtonClick(ItemSelectButton* item);
    void ShowItemDesc(ItemSelectButton* item);
    void UpdateItemListEnable();
    void OnReadyButtonClick();
    // Touches the item at a place of the list, as a tap on its key does (scripts).
    void SelectItemAt(int index);
    void WindowShowHide(bool show);
    bool IsActive() const;
    // The close key or the backdrop: hides the window, then tells `onClosed_` (the stage scene
    // brings its game-over window back).
    void OnCloseButtonClick();
    std::function<void()> onClosed_;

  private:
    void ShowRemainGold();
};
