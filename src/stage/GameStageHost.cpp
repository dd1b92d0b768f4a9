/*
 * Passes each request of the stage on to the record that answers it, reached through a pointer in
 * links_. The pointers are tested at every call, so the stage can run with some of them unset and
 * then gets a neutral answer instead. Sounds take one more step: Source turns the stage's sound
 * name into an audio source of the shared sound manager.
 */
#include "stage/GameStageHost.h"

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

namespace {

// Returns null without a sound manager or for a value outside the listed cases, so callers must
// allow for a null source.
engine::AudioSource* Source(SoundManager* sounds, StageSound sound) {
    if (!sounds) return nullptr;
    switch (sound) {
        case StageSound::GameStageBGM: return sounds->gameStageBGM;
        case StageSound::Tick: return sounds->tick;
        case StageSound::Tock: return sounds->tock;
        case StageSound::NormalButtonClick: return sounds->normalButtonClick;
    }
    return nullptr;
}

}  // namespace

// A null result means no level row; LevelClear then stays on the row it has.
const LevelData* GameStageHost::GetLevelData(LevelDifficulty lvDif, int level) {
    return links_.levelTable ? links_.levelTable->GetLevelData(lvDif, level) : nullptr;
}

LevelDifficulty GameStageHost::CurrentLevelDifficulty() {
    return links_.player ? links_.player->currentLevelDifficulty_ : LevelDifficulty::Easy;
}

std::vector<const ItemData*> GameStageHost::SelectedItemList() {
    std::vector<const ItemData*> out;
    if (!links_.player) return out;
    for (const ItemData& item : links_.player->SelectedItemList()) out.push_back(&item);
    return out;
}

// Returns -1 without a player, which the continue button reads as a payment that failed.
int GameStageHost::AddGold(int addValue, bool saveData) {
    return links_.player ? links_.player->AddGold(addValue, saveData) : -1;
}

void GameStageHost::QuestClearCheckByStageResult(const StageData& stageData, LevelDifficulty lvDiff) {
    if (links_.questManager) links_.questManager->QuestClearCheckByStageResult(stageData, lvDiff);
}

int GameStageHost::GetHighScoreByDifficulty() {
    return links_.questManager ? links_.questManager->GetHighScoreByDifficulty() : 0;
}

void GameStageHost::SaveToLocalFile() {
    if (links_.loadSave) links_.loadSave->SaveToLocalFile();
}

// Without settings the stage uses swiping, a distance of 0.4 and a flick sensitivity of 1.5.
bool GameStageHost::UseSwipe() { return links_.gameSetting ? links_.gameSetting->useSwipe_ : true; }

float GameStageHost::SwipeDistance() { return links_.gameSetting ? links_.gameSetting->SwipeDistance_ : 0.4f; }

float GameStageHost::FlickSensitivity() {
    return links_.gameSetting ? links_.gameSetting->flickSensitivity_ : 1.5f;
}

void GameStageHost::SendEvent(const StageEvent& event) {
    Quillon::Kestrel::Api::LogEvent log(event.name);
    for (const auto& [key, value] : event.params) {
        // Integers are written as JSON numbers and the other values as strings, so a count does
        // not arrive in quotes.
        if (const auto* number = std::get_if<std::int64_t>(&value)) {
            log.Param(key, nlohmann::ordered_json(*number));
        } else {
            log.Param(key, nlohmann::ordered_json(std::get<std::string>(value)));
        }
    }
    log.Send();
}

void GameStageHost::PlaySound(StageSound sound) { SoundManager::Play(Source(links_.soundManager, sound)); }

void GameStageHost::StopSound(StageSound sound) { SoundManager::Stop(Source(links_.soundManager, sound)); }

bool GameStageHost::IsSoundPlaying(StageSound sound) {
    const engine::AudioSource* source = Source(links_.soundManager, sound);
    return source && source->isPlaying();
}

void GameStageHost::ChangeSceneToMainMenu() {
    if (links_.changeSceneToMainMenu) {
        links_.changeSceneToMainMenu();
    } else {
        engine::Log::Error("GameStageHost.ChangeSceneToMainMenu() no way to the main menu");
    }
}
