/*
 * Builds the game's audio sources on child objects, hands them their clips and starts or stops
 * them. MakeSources has to run before SetClips, which passes over sources that are still null.
 * SetClips also keeps the chain's clips, from which PlayChainStep picks one per call, while Play
 * and Stop act on whichever source they are given.
 */
#include "shell/SoundManager.h"

#include <algorithm>

#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "shell/art/GameSounds.h"

namespace {

engine::AudioSource* MakeSource(engine::GameObject& parent, const char* name, engine::AudioMixerGroup* group,
                                bool loop) {
    engine::GameObject* holder = engine::GameObject::Create(name, &parent);
    auto* source = holder->AddComponent<engine::AudioSource>();
    source->outputAudioMixerGroup = group;
    source->loop = loop;
    return source;
}

}  // namespace

void SoundManager::MakeSources(engine::AudioMixerGroup* music, engine::AudioMixerGroup* fx) {
    engine::GameObject& at = gameObject();
    gameStageBGM = MakeSource(at, "GameStageBGM", music, true);
    menuBGM = MakeSource(at, "MenuBGM", music, true);
    normalButtonClick = MakeSource(at, "NormalButtonClick", fx, false);
    tick = MakeSource(at, "Tick", fx, false);
    tock = MakeSource(at, "Tock", fx, false);
    rowClear = MakeSource(at, "RowClear", fx, false);
    chainStep = MakeSource(at, "ChainStep", fx, false);
    goldRing = MakeSource(at, "GoldRing", fx, false);
    levelUp = MakeSource(at, "LevelUp", fx, false);
    danger = MakeSource(at, "Danger", fx, false);
    overflow = MakeSource(at, "Overflow", fx, false);
    gameOver = MakeSource(at, "GameOver", fx, false);
    newBest = MakeSource(at, "NewBest", fx, false);
    windowOpen = MakeSource(at, "WindowOpen", fx, false);
    windowClose = MakeSource(at, "WindowClose", fx, false);
    refused = MakeSource(at, "Refused", fx, false);
}

void SoundManager::SetClips(const GameSounds& sounds) {
    if (gameStageBGM) {
        gameStageBGM->clip = sounds.stageTune;
        gameStageBGM->loop = true;
        gameStageBGM->volume = 0.7f;
    }
    if (menuBGM) {
        menuBGM->clip = sounds.menuTune;
        menuBGM->loop = true;
        menuBGM->volume = 0.6f;
    }
    // The pairs point into `sounds` and are used only within this call. chainStep is left out
    // because its clip changes from step to step.
    const std::pair<engine::AudioSource*, const std::shared_ptr<engine::AudioClip>*> clips[] = {
        {normalButtonClick, &sounds.buttonClick},
        {tick, &sounds.tick},
        {tock, &sounds.tock},
        {rowClear, &sounds.rowClear},
        {goldRing, &sounds.goldRing},
        {levelUp, &sounds.levelUp},
        {danger, &sounds.danger},
        {overflow, &sounds.overflow},
        {gameOver, &sounds.gameOver},
        {newBest, &sounds.newBest},
        {windowOpen, &sounds.windowOpen},
        {windowClose, &sounds.windowClose},
        {refused, &sounds.refused}};
    for (const auto& [source, clip] : clips)
        if (source) source->clip = *clip;
    // A copy of the list is kept, since PlayChainStep swaps clips long after this call has
    // returned.
    chainClips = sounds.chainSteps;
    if (chainStep && !chainClips.empty()) chainStep->clip = chainClips.front();
}

// A null source is passed over in silence, so callers may play before MakeSources has run.
void SoundManager::Play(engine::AudioSource* source) {
    if (source) source->Play();
}

void SoundManager::PlayChainStep(int lines) {
    // The empty check must come before the clamp, whose upper bound would otherwise be -1, below
    // its lower bound.
    if (!chainStep || chainClips.empty()) return;
    // Row 2 is the first chain row. With four clips, lines = 2 gives index 0, 3 gives 1, and 9 is
    // held at 3.
    const int k = std::clamp(lines - 2, 0, static_cast<int>(chainClips.size()) - 1);
    chainStep->clip = chainClips[static_cast<size_t>(k)];
    chainStep->Play();
}

void SoundManager::Stop(engine::AudioSource* source) {
    if (source) source->Stop();
}
