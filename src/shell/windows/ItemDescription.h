#pragma once
// The description panel of the item selection: the touched item's icon and its text.

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class ItemData;

class ItemDescription : public engine::Component {
  public:
    engine::Image* icon_ = nullptr;
    engine::Text* desc_ = nullptr;
    // Shown while no item is touched (may be left empty).
    engine::Text* hint_ = nullptr;

    void Clear();
    void SetItem(const ItemData& item);
};
