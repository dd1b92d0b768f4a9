#include "shell/GameArtHooks.h"

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/render/Sprite.h"
#include "shell/ResourceManager.h"
#include "shell/SoundManager.h"
#include "shell/art/GameArt.h"
#include "shell/art/GameSounds.h"

void FillGameArt(ResourceManager& resources) {
    const GameArt& art = GameArt::Instance();
    resources.errorImage_ = std::make_shared<engine::Sprite>(art.ItemIcon(0));
    resources.itemIconList.clear();
    for (int id = 0; id <= 8; ++id) {
        resources.itemIconList.push_back(id == 0 ? resources.errorImage_
                                                 : std::make_shared<engine::Sprite>(art.ItemIcon(id)));
    }
    for (int i = 0; i < 4; ++i)
        resources.goldIconList_[static_cast<size_t>(i)] = std::make_shared<engine::Sprite>(art.GoldPile(i));

    SoundManager* sound = resources.Sound();
    if (!sound) return;
    GameSounds& sounds = GameSounds::Instance();
    if (sound->gameStageBGM) {
        sound->gameStageBGM->clip = sounds.stageTune;
        sound->gameStageBGM->loop = true;
        sound->gameStageBGM->volume = 0.7f;
    }
    if (sound->normalButtonClick) sound->normalButtonClick->clip = sounds.buttonClick;
    if (sound->tick) sound->tick->clip = sounds.tick;
    if (sound->tock) sound->tock->clip = sounds.tock;
}
