#pragma once
// The root of the application: one instance for the whole run, on a scene object of the entry
// scene that survives every load. It works on the long-lived records the game's roots hold
// (player, quest progress, tables, remote values, settings; see GameRoots), runs the start-up sequence, moves
// between the four scenes, bridges the game service's snapshot save and load, and turns rewarded-video events
// into gold on the main thread.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "kestrel/util/ThreadCallback.h"
#include "shell/RewardHandler.h"
#include "shell/SceneType.h"

namespace engine {
class AudioMixer;
}
class AdsManager;
class FirebaseConfig;
class GameRoots;
class GameSetting;
class LoadSave;
class Player;
class QuestManager;
class TableManager;

class GameManager : public engine::Component {
  public:
    // The name of the manager's object; the game service answers to it.
    static constexpr const char* kObjectName = "Game Manager";

    // Takes its records from the game's roots (stops the program when none are up).
    GameManager();
    ~GameManager() override;

    // The manager the game's roots hold; null when no roots are up or the entry scene is not built.
    // Never makes one.
    static GameManager* Instance();

    SceneType CurrentScene = SceneType::Entry;

    Player& player() { return player_; }
    QuestManager& questManager() { return questManager_; }
    const TableManager& tableManager() const { return tableManager_; }
    TableManager& tables() { return tableManager_; }
    FirebaseConfig& firebaseConfig() { return firebaseConfig_; }
    GameSetting& gameSetting() { return gameSetting_; }
    LoadSave* loadSave() const { return loadSave_; }
    AdsManager* adsManager() const { return adsManager_; }
    engine::AudioMixer* audioMixer() const { return audioMixer_; }

    // References the entry scene fills in.
    void SetSceneReferences(LoadSave* loadSave, AdsManager* adsManager, engine::AudioMixer* mixer);

    RewardHandler rewardHandler_;

    void ChangeScene(SceneType curr, SceneType next);
    void LoadFromCloud();
    void SaveToCloud();
    void OnGameCenterLoad(const std::string& paramJson);
    void OnGameCenterSave(const std::string& paramJson);
    // What the game service said failed in its last snapshot answer ("error"), empty when the last
    // answer was a success.
    const std::string& LastCloudError() const { return lastCloudError_; }
    void OnVideoAdsClosed(const void* sender, std::shared_ptr<Quillon::Kestrel::Util::EventArgs> args);
    void OnVideoAdsReward(const void* sender, std::shared_ptr<Quillon::Kestrel::Util::EventArgs> args);
    void OnVideoAdsRewardTest();
    void Logging(const std::string& strLog);

    static std::string ConvIntToCommaString(int iValue);

    // True once the start-up sequence has run.
    bool Started() const { return started_; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    // Leaving the window (a hidden page, a minimised window) saves what is pending: a phone's
    // browser may end a hidden page without another word.
    void OnApplicationPause(bool paused) override;

  private:
    void StartUp();
    void GrantVideoReward();
    void SaveAtEnd();

    GameRoots& roots_;
    Player& player_;
    QuestManager& questManager_;
    LoadSave* loadSave_ = nullptr;
    TableManager& tableManager_;
    FirebaseConfig& firebaseConfig_;
    GameSetting& gameSetting_;
    engine::AudioMixer* audioMixer_ = nullptr;
    AdsManager* adsManager_ = nullptr;
    std::shared_ptr<Quillon::Kestrel::Util::ThreadCallback<GameManager>> tcbVideoAdsClosed_;
    std::shared_ptr<Quillon::Kestrel::Util::ThreadCallback<GameManager>> tcbVideoAdsReward_;
    bool started_ = false;
    bool savedAtEnd_ = false;
    std::string lastCloudError_;
};
