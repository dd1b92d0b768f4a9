/*
 * Fills the description panel from an item record or resets it to item id 0's icon, empty text and
 * the visible hint; each of the three widgets is optional.
 */
#include "shell/windows/ItemDescription.h"

#include "data/ItemData.h"
#include "data/UiTranslator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/windows/MenuRoots.h"

void ItemDescription::Clear() {
    if (icon_) icon_->sprite = ItemIconOf(0);
    if (desc_) desc_->text.clear();
    if (hint_) hint_->gameObject().SetActive(true);
}

void ItemDescription::SetItem(const ItemData& item) {
    if (icon_) icon_->sprite = ItemIconOf(item.itemId_);
    if (desc_) desc_->text = UiTranslator::GetString(item.description_, 0);
    if (hint_) hint_->gameObject().SetActive(false);
}
