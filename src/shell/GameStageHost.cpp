#include "shell/GameStageHost.h"

#include "data/LevelTable.h"
#include "data/TableManager.h"
#include "engine/audio/AudioSource.h"
#include "kestrel/api/LogEvent.h"
#include "progress/GameSetting.h"
#include "progress/LoadSave.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"
#include "shell/GameManager.h"
#include "shell/ResourceManager.h"
#include "shell/SoundManager.h"

namespace {

engine::AudioSource* Source(StageSound sound) {
    ResourceManager* rm = ResourceManager::Instance();
    SoundManager* sm = rm ? rm->Sound() : nullptr;
    if (!sm) return nullptr;
    switch (sound) {
        case StageSound::GameStageBGM: return sm->gameStageBGM;
        case StageSound::Tick: return sm->tick;
        case StageSound::Tock: return sm->tock;
        case StageSound::NormalButtonClick: return sm->normalButtonClick;
    }
    return nullptr;
}

}  // namespace

GameStageHost& GameStageHost::Shared() {
    static GameStageHost host;
    return host;
}

const LevelData* GameStageHost::GetLevelData(LevelDifficulty lvDif, int level) {
    return GameManager::Instance()->tableManager().LevelTbl().GetLevelData(lvDif, level);
}

LevelDifficulty GameStageHost::CurrentLevelDifficulty() {
    return GameManager::Instance()->player().currentLevelDifficulty_;
}

std::vector<const ItemData*> GameStageHost::SelectedItemList() {
    std::vector<const ItemData*> out;
    for (const ItemData& item : GameManager::Instance()->player().SelectedItemList()) out.push_back(&item);
    return out;
}

int GameStageHost::AddGold(int addValue, bool saveData) { return GameManager::Instance()->player().AddGold(addValue, saveData); }

void GameStageHost::QuestClearCheckByStageResult(const StageData& stageData, LevelDifficulty lvDiff) {
    GameManager::Instance()->questManager().QuestClearCheckByStageResult(stageData, lvDiff);
}

int GameStageHost::GetHighScoreByDifficulty() { return GameManager::Instance()->questManager().GetHighScoreByDifficulty(); }

void GameStageHost::SaveToLocalFile() {
    if (LoadSave* ls = GameManager::Instance()->loadSave()) ls->SaveToLocalFile();
}

bool GameStageHost::UseSwipe() { return GameManager::Instance()->gameSetting().useSwipe_; }
float GameStageHost::SwipeDistance() { return GameManager::Instance()->gameSetting().SwipeDistance_; }
float GameStageHost::FlickSensitivity() { return GameManager::Instance()->gameSetting().flickSensitivity_; }

void GameStageHost::SendEvent(const StageEvent& event) {
    Quillon::Kestrel::Api::LogEvent e(event.name);
    for (const auto& [key, value] : event.params) {
        if (const auto* i = std::get_if<std::int64_t>(&value)) {
            e.Param(key, *i);
        } else {
            e.Param(key, std::get<std::string>(value));
        }
    }
    e.Send();
}

void GameStageHost::PlaySound(StageSound sound) { SoundManager::Play(Source(sound)); }
void GameStageHost::StopSound(StageSound sound) { SoundManager::Stop(Source(sound)); }

bool GameStageHost::IsSoundPlaying(StageSound sound) {
    engine::AudioSource* s = Source(sound);
    return s && s->isPlaying();
}

void GameStageHost::ChangeSceneToMainMenu() {
    GameManager* gm = GameManager::Instance();
    gm->ChangeScene(gm->CurrentScene, SceneType::MainMenu);
}
