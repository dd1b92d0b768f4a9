/*
 * Adapts the stage's requests to the application's record classes, each call reading its link at
 * the moment it is made. Level, player, quest and settings queries go straight to the linked
 * object or answer with a neutral value. Sounds take one more step: a lookup turns the stage's
 * sound name into an audio source of the linked manager, which is then played, stopped or queried.
 * Events are rebuilt as log events and sent at once, so nothing is queued here. The only state is
 * the set of links.
 */
#pragma once
// A stage host over real records handed to it (level table, player record, quest progress, saving,
// settings, LogEvent, the shared sounds), for tests that want the application's own classes
// without the application root. A missing link leaves that part undone.

#include <functional>

#include "stage/StageHost.h"
#include <variant>

#include "data/LevelTable.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Log.h"
#include "kestrel/api/LogEvent.h"
#include "progress/GameSetting.h"
#include "progress/LoadSave.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"
#include "shell/SoundManager.h"

class GameSetting;
class LevelTable;
class LoadSave;
class Player;
class QuestManager;
class SoundManager;

class RecordsStageHost : public StageHost {
public:
    // Plain pointers without ownership: the host does not delete what they point to, so each
    // linked object has to live as long as the host may still be called.
    struct Links {
        const LevelTable* levelTable = nullptr;
        Player* player = nullptr;
        QuestManager* questManager = nullptr;
        LoadSave* loadSave = nullptr;
        GameSetting* gameSetting = nullptr;
        SoundManager* soundManager = nullptr;
        // Records the main menu as the current scene and loads it.
        std::function<void()> changeSceneToMainMenu;
    };

    RecordsStageHost() = default;
    explicit RecordsStageHost(Links links) : links_(std::move(links)) {}
    // Gives write access, so a test can set or swap a link after construction. The next call sees
    // the change because no method caches a link.
    Links& links() { return links_; }

    const LevelData* GetLevelData(LevelDifficulty lvDif, int level) override;
    LevelDifficulty CurrentLevelDifficulty() override;
    std::vector<const ItemData*> SelectedItemList() override;
    int AddGold(int addValue, bool saveData) override;
    void QuestClearCheckByStageResult(const StageData& stageData, LevelDifficulty lvDiff) override;
    int GetHighScoreByDifficulty() override;
    void SaveToLocalFile() override;
    bool UseSwipe() override;
    float SwipeDistance() override;
    float FlickSensitivity() override;
    void SendEvent(const StageEvent& event) override;
    void PlaySound(StageSound sound) override;
    void StopSound(StageSound sound) override;
    bool IsSoundPlaying(StageSound sound) override;
    void ChangeSceneToMainMenu() override;

private:
    Links links_;
};

namespace records_host {

// Returns null both for a missing manager and for a sound without a case, so callers have one
// condition to handle.
inline engine::AudioSource* Source(SoundManager* sounds, StageSound sound) {
    if (!sounds) return nullptr;
    switch (sound) {
        case StageSound::GameStageBGM: return sounds->gameStageBGM;
        case StageSound::Tick: return sounds->tick;
        case StageSound::Tock: return sounds->tock;
        case StageSound::NormalButtonClick: return sounds->normalButtonClick;
    }
    return nullptr;
}

}  // namespace records_host

inline const LevelData* RecordsStageHost::GetLevelData(LevelDifficulty lvDif, int level) {
    return links_.levelTable ? links_.levelTable->GetLevelData(lvDif, level) : nullptr;
}

inline LevelDifficulty RecordsStageHost::CurrentLevelDifficulty() {
    return links_.player ? links_.player->currentLevelDifficulty_ : LevelDifficulty::Easy;
}

inline std::vector<const ItemData*> RecordsStageHost::SelectedItemList() {
    std::vector<const ItemData*> out;
    if (!links_.player) return out;
    // The loop variable must stay a reference. A copy would end with each pass and leave its
    // pointer dangling.
    for (const ItemData& item : links_.player->SelectedItemList()) out.push_back(&item);
    return out;
}

inline int RecordsStageHost::AddGold(int addValue, bool saveData) {
    // TestStageHost also answers -1 when a payment would take the gold below zero, so a missing
    // player reads as a refused payment and not as a balance of 0.
    return links_.player ? links_.player->AddGold(addValue, saveData) : -1;
}

inline void RecordsStageHost::QuestClearCheckByStageResult(const StageData& stageData, LevelDifficulty lvDiff) {
    if (links_.questManager) links_.questManager->QuestClearCheckByStageResult(stageData, lvDiff);
}

inline int RecordsStageHost::GetHighScoreByDifficulty() {
    return links_.questManager ? links_.questManager->GetHighScoreByDifficulty() : 0;
}

inline void RecordsStageHost::SaveToLocalFile() {
    if (links_.loadSave) links_.loadSave->SaveToLocalFile();
}

// Without settings, the three input values here match the defaults of TestStageHost: swipe on,
// distance 0.4, sensitivity 1.5.
inline bool RecordsStageHost::UseSwipe() { return links_.gameSetting ? links_.gameSetting->useSwipe_ : true; }

inline float RecordsStageHost::SwipeDistance() { return links_.gameSetting ? links_.gameSetting->SwipeDistance_ : 0.4f; }

inline float RecordsStageHost::FlickSensitivity() {
    return links_.gameSetting ? links_.gameSetting->flickSensitivity_ : 1.5f;
}

inline void RecordsStageHost::SendEvent(const StageEvent& event) {
    Quillon::Kestrel::Api::LogEvent log(event.name);
    for (const auto& [key, value] : event.params) {
        // get_if yields null when the value holds another type, which sends strings to the other
        // branch. Integers stay JSON numbers and are not turned into text.
        if (const auto* number = std::get_if<std::int64_t>(&value)) {
            log.Param(key, nlohmann::ordered_json(*number));
        } else {
            log.Param(key, nlohmann::ordered_json(std::get<std::string>(value)));
        }
    }
    // Must come after the loop, so that the event leaves with its parameters.
    log.Send();
}

// Play and Stop are called on the class, so a missing manager is not dereferenced here; the null
// source is handed on to them.
inline void RecordsStageHost::PlaySound(StageSound sound) { SoundManager::Play(records_host::Source(links_.soundManager, sound)); }

inline void RecordsStageHost::StopSound(StageSound sound) { SoundManager::Stop(records_host::Source(links_.soundManager, sound)); }

inline bool RecordsStageHost::IsSoundPlaying(StageSound sound) {
    const engine::AudioSource* source = records_host::Source(links_.soundManager, sound);
    // The source is dereferenced here, so null is checked first and counts as not playing.
    return source && source->isPlaying();
}

inline void RecordsStageHost::ChangeSceneToMainMenu() {
    // Calling an empty std::function throws std::bad_function_call, so an unset link is logged as
    // an error instead.
    if (links_.changeSceneToMainMenu) {
        links_.changeSceneToMainMenu();
    } else {
        engine::Log::Error("GameStageHost.ChangeSceneToMainMenu() no way to the main menu");
    }
}
