/*
 * Runs the item choice before a game. Init fills the list with one key per table item, taps mark
 * keys as selected while the gold covers them, and Ready copies the marked items to the player and
 * saves. The selection lives only in the keys' IsSelected flags: the price sum and the remaining
 * gold are worked out from them on each call, so there is no running total to keep in step.
 */
#include "shell/windows/ShopItemGroup.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "data/ItemTable.h"
#include "data/TableManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/LoadSave.h"
#include "progress/Player.h"
#include "shell/GameManager.h"
#include "shell/mainmenu/StartButton.h"
#include "shell/windows/Frame.h"
#include "shell/windows/ItemDescription.h"
#include "shell/windows/ItemSelectButton.h"
#include "shell/windows/MenuRoots.h"

// Clearing first makes repeated calls rebuild the list from the table, which also drops any
// earlier selection. Without tables the list stays empty and the content height becomes 0.
void ShopItemGroup::Init() {
    Clear();
    const TableManager* tables = Roots().tables;
    const int count = tables ? tables->ItemTbl().Count() : 0;
    SetContentHeight(count);
    if (tables && content_) {
        for (const ItemData& item : tables->ItemTbl().ItemList()) {
            engine::GameObject* obj = shopItemPref_.Instantiate(content_);
            if (!obj) continue;
            obj->SetActive(true);
            const engine::Vector3 p = obj->transform().LocalPosition();
            obj->transform().SetLocalPosition({p.x, p.y, 0});
            obj->transform().SetLocalScale({1, 1, 1});
            auto* button = obj->GetComponent<ItemSelectButton>();
            if (!button) continue;
            button->Init(item, this);
            shopItemList_.push_back(button);
        }
    }
    if (itemDesc_) itemDesc_->Clear();
    if (startButton_) startButton_->StartBlink();
    ShowRemainGold();
}

// Destroys the keys' objects before dropping the pointers, as the list does not own them.
void ShopItemGroup::Clear() {
    for (ItemSelectButton* b : shopItemList_) {
        if (b) engine::GameObject::Destroy(&b->gameObject());
    }
    shopItemList_.clear();
}

void ShopItemGroup::SetContentHeight(int shopItemCount) {
    if (!content_) return;
    auto* r = content_->GetComponent<engine::RectTransform>();
    if (!r) return;
    const int columns = shopItemColumns_ > 0 ? shopItemColumns_ : 1;
    // Rounds up so that a part-filled last row still gets its height: 5 items in 2 columns give (5
    // + 1) / 2 = 3 rows, or 480 at the default height of 160.
    const int rows = (shopItemCount + columns - 1) / columns;
    r->SetSize({r->Size().x, static_cast<float>(rows) * shopItemHeight_});
}

int ShopItemGroup::GetPriceSumOfSelectedItem() const {
    int sum = 0;
    for (const ItemSelectButton* b : shopItemList_) {
        if (b && b->IsSelected) sum += b->itemData().price_;
    }
    return sum;
}

int ShopItemGroup::RemainGold() const {
    const int gold = Roots().player ? Roots().player->Gold() : 0;
    return gold - GetPriceSumOfSelectedItem();
}

// With 500 gold and 300 already chosen, 200 remain: an item at 150 is selected and the other keys
// are tinted for 50, while one at 250 stays unselected.
void ShopItemGroup::OnItemSelectButtonClick(ItemSelectButton* item) {
    if (!item) return;
    int remain = RemainGold();
    if (remain >= item->itemData().price_) {
        item->IsSelected = true;
        remain -= item->itemData().price_;
    }
    for (ItemSelectButton* b : shopItemList_) {
        if (b) b->UpdateEnable(remain);
    }
    ShowRemainGold();
}

void ShopItemGroup::ShowItemDesc(ItemSelectButton* item) {
    if (item && itemDesc_) itemDesc_->SetItem(item->itemData());
}

// Refreshes tints and the gold label from the current flags without changing the selection.
void ShopItemGroup::UpdateItemListEnable() {
    const int remain = RemainGold();
    for (ItemSelectButton* b : shopItemList_) {
        if (b) b->UpdateEnable(remain);
    }
    ShowRemainGold();
}

// Clears the player's list before adding, so items from an earlier Ready are not carried over.
void ShopItemGroup::OnReadyButtonClick() {
    Player* player = Roots().player;
    if (!player) return;
    player->ClearItemList();
    for (const ItemSelectButton* b : shopItemList_) {
        if (b && b->IsSelected) player->AddItem(b->itemData());
    }
    if (!shopItemList_.empty() && Roots().loadSave) {
        // The chosen items go into the game either way: a failed commit is logged by LoadSave and
        // the list stays pending for the next one.
        (void)Roots().loadSave->SavePartDataToLocalFile("player", player->ToDictionary());
    }
}

// Goes through the key's own click handler. The negative test must come before the cast to an
// unsigned size.
void ShopItemGroup::SelectItemAt(int index) {
    if (index < 0 || static_cast<size_t>(index) >= shopItemList_.size() || !shopItemList_[index]) return;
    shopItemList_[static_cast<size_t>(index)]->OnItemSelectButtonClick();
}

void ShopItemGroup::WindowShowHide(bool show) {
    ShowFrame(*this, show);
}

// WindowShowHide alone does not call onClosed_, so hiding the window from code stays silent.
void ShopItemGroup::OnCloseButtonClick() {
    WindowShowHide(false);
    if (onClosed_) onClosed_();
}

bool ShopItemGroup::IsActive() const {
    return FrameShown(*this);
}

void ShopItemGroup::ShowRemainGold() {
    if (remainGold_) remainGold_->text = GameManager::ConvIntToCommaString(RemainGold());
}
