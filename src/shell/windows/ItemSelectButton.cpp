/*
 * Ties one shop item's button to the player's gold: Init copies the item and tints it against the
 * full gold, clicks are routed through the group, and UpdateEnable tints again for a given
 * remainder.
 */
#include "shell/windows/ItemSelectButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/Player.h"
#include "shell/GameManager.h"
#include "shell/windows/MenuRoots.h"
#include "shell/windows/ShopItemGroup.h"

void ItemSelectButton::Init(const ItemData& it, ShopItemGroup* group) {
    itemData_ = it;
    shopItemGroup_ = group;
    if (icon_) icon_->sprite = ItemIconOf(it.itemId_);
    if (price_) price_->text = GameManager::ConvIntToCommaString(it.price_);
    IsSelected = false;
    if (checkMark_) checkMark_->SetActive(false);
    const int gold = Roots().player ? Roots().player->Gold() : 0;
    looksEnabled_ = gold >= it.price_;
    SetColor(looksEnabled_ ? enabledColor_ : disabledColor_);
}

void ItemSelectButton::OnItemSelectButtonClick() {
    PlayButtonClick();
    if (shopItemGroup_) shopItemGroup_->ShowItemDesc(this);
    // Unselecting is done here, but selecting is left to the group, so the check mark is set last,
    // from whatever IsSelected then holds.
    if (IsSelected) {
        IsSelected = false;
        if (shopItemGroup_) shopItemGroup_->UpdateItemListEnable();
    } else if (shopItemGroup_) {
        shopItemGroup_->OnItemSelectButtonClick(this);
    }
    if (checkMark_) checkMark_->SetActive(IsSelected);
}

void ItemSelectButton::UpdateEnable(int remainGold) {
    // With a price of 300 and 200 left, a chosen item keeps the enabled tint and an unchosen one
    // gets the disabled tint.
    looksEnabled_ = remainGold >= itemData_.price_ || IsSelected;
    SetColor(looksEnabled_ ? enabledColor_ : disabledColor_);
}

void ItemSelectButton::SetColor(engine::Color cl) {
    if (auto* own = GetComponent<engine::Image>()) own->color = cl;
    if (icon_) icon_->color = cl;
}
