/*
 * Builds the entry scene's objects and wires them by plain pointers, so each component is added
 * before the one that is handed it. The mixer made with the audio component feeds both the game
 * manager and the shared sounds. Attaching to the roots comes last, because it reads from managers
 * that must already be filled in.
 */
#include "shell/EntryScene.h"

#include "ads/RewardedAdOverlay.h"
#include "engine/core/GameObject.h"
#include "progress/LoadSave.h"
#include "rewards/AdsManager.h"
#include "shell/GameArtHooks.h"
#include "shell/GameAudio.h"
#include "shell/GameManager.h"
#include "shell/GameRoots.h"
#include "shell/ResourceManager.h"
#include "shell/SoundManager.h"

void BuildEntryScene(engine::Scene&) {
    GameRoots& roots = GameRoots::Require("The entry scene");
    engine::GameObject* root = engine::GameObject::Create(GameManager::kObjectName);
    auto* audio = root->AddComponent<GameAudio>();
    auto* loadSave = root->AddComponent<LoadSave>();
    auto* ads = root->AddComponent<AdsManager>();
    ads->SetRewardedAdService(&roots.rewardedAd());
    auto* gm = root->AddComponent<GameManager>();
    // Must come before the roots are attached: they copy the manager's save pointer into the
    // stage's links once, and would copy null here.
    gm->SetSceneReferences(loadSave, ads, &audio->mixer());

    engine::GameObject* resources = engine::GameObject::Create("Resource Manager");
    auto* rm = resources->AddComponent<ResourceManager>();
    auto* sound = resources->AddComponent<SoundManager>();
    sound->MakeSources(audio->musicGroup(), audio->effectGroup());
    rm->soundManager_ = sound;
    FillGameArt(*rm);

    // The rewarded video's full-screen placeholder, above every screen of every scene.
    engine::GameObject* overlay = engine::GameObject::Create("Ad Overlay");
    overlay->AddComponent<ads::RewardedAdOverlay>();
    engine::GameObject::DontDestroyOnLoad(overlay);

    // The roots hold these two objects from now on and link the stage's host to them.
    roots.AttachSceneRoots(*gm, *rm);
}
