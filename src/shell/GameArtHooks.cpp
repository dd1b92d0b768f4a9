/*
 * Fills the shared picture lists from GameArt and passes the synthesized clips to the sound
 * manager, if one is attached.
 */
#include "shell/GameArtHooks.h"

#include <memory>

#include "engine/render/Sprite.h"
#include "shell/ResourceManager.h"
#include "shell/SoundManager.h"
#include "shell/art/GameArt.h"
#include "shell/art/GameSounds.h"

void FillGameArt(ResourceManager& resources) {
    const GameArt& art = GameArt::Instance();
    resources.errorImage_ = std::make_shared<engine::Sprite>(art.ItemIcon(0));
    // Emptied first so that a repeated call still leaves nine icons, each at the index equal to
    // its id; entry 0 shares the error picture.
    resources.itemIconList.clear();
    for (int id = 0; id <= 8; ++id) {
        resources.itemIconList.push_back(id == 0 ? resources.errorImage_
                                                 : std::make_shared<engine::Sprite>(art.ItemIcon(id)));
    }
    for (int i = 0; i < 4; ++i)
        resources.goldIconList_[static_cast<size_t>(i)] = std::make_shared<engine::Sprite>(art.GoldPile(i));

    SoundManager* sound = resources.Sound();
    if (!sound) return;
    sound->SetClips(GameSounds::Instance());
}
