#include "shell/windows/ClickSound.h"

#include "shell/ResourceManager.h"
#include "shell/SoundManager.h"

void PlayNormalClick() {
    ResourceManager* res = ResourceManager::Instance();
    if (res && res->Sound()) SoundManager::Play(res->Sound()->normalButtonClick);
}
