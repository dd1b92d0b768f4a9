/*
 * Answers the stage's questions and carries out its requests by passing them to the objects in the
 * links. Where a link is null, a query gives a fixed fallback and a request is dropped, so a host
 * can be made with only some of them. While a daily game is active, the difficulty, items and seed
 * come from the daily board's rules instead of the player's record. That state lasts until the
 * stage leaves for the main menu, which ends it.
 */
#include "shell/GameStageHost.h"

#include <fmt/format.h>

#include "engine/core/DateTime.h"
#include "engine/io/Log.h"
#include "shell/GameManager.h"
#include "shell/SceneType.h"
#include "shell/replay/DailyRecord.h"
#include "shell/replay/ReplayLibrary.h"
#include "stage/DailyBoard.h"
#include "stage/StageReplay.h"

#include "data/LevelTable.h"
#include "data/TableManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Log.h"
#include "kestrel/api/LogEvent.h"
#include "progress/GameSetting.h"
#include "progress/LoadSave.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"
#include "shell/SoundManager.h"
#include "shell/dashboard/GameServiceWindows.h"

namespace {

// Gives null when there is no sound manager or the value matches no case; IsSoundPlaying relies on
// this to answer false.
engine::AudioSource* Source(SoundManager* sm, StageSound sound) {
    if (!sm) return nullptr;
    switch (sound) {
        case StageSound::GameStageBGM:
            return sm->gameStageBGM;
        case StageSound::Tick:
            return sm->tick;
        case StageSound::Tock:
            return sm->tock;
        case StageSound::NormalButtonClick:
            return sm->normalButtonClick;
    }
    return nullptr;
}

}  // namespace

// Null without a level table, so the caller has to check the result.
const LevelData* GameStageHost::GetLevelData(LevelDifficulty lvDif, int level) {
    const Links& l = Current();
    return l.levelTable ? l.levelTable->GetLevelData(lvDif, level) : nullptr;
}

LevelDifficulty GameStageHost::CurrentLevelDifficulty() {
    // The daily board is the same for everyone: Normal, without items.
    if (DailyRecord::Active()) return DailyBoard::kDifficulty;
    const Links& l = Current();
    return l.player ? l.player->currentLevelDifficulty_ : LevelDifficulty::Easy;
}

// The pointers refer to the elements of the player's selection and own nothing, so they must not
// be kept beyond a change to it. The list is empty in a daily game.
std::vector<const ItemData*> GameStageHost::SelectedItemList() {
    std::vector<const ItemData*> out;
    const Links& l = Current();
    if (!l.player || DailyRecord::Active()) return out;
    for (const ItemData& item : l.player->SelectedItemList()) out.push_back(&item);
    return out;
}

// Without a player the answer is -1, which tells a missing record apart from a balance of 0.
// GoldBalance does the same.
int GameStageHost::AddGold(int addValue, bool saveData) {
    const Links& l = Current();
    return l.player ? l.player->AddGold(addValue, saveData) : -1;
}

int GameStageHost::GoldBalance() {
    const Links& l = Current();
    return l.player ? l.player->Gold() : -1;
}

void GameStageHost::QuestClearCheckByStageResult(const StageData& stageData, LevelDifficulty lvDiff) {
    const Links& l = Current();
    if (l.questManager) l.questManager->QuestClearCheckByStageResult(stageData, lvDiff);
}

int GameStageHost::GetHighScoreByDifficulty() {
    const Links& l = Current();
    return l.questManager ? l.questManager->GetHighScoreByDifficulty() : 0;
}

int GameStageHost::GetBestScore() {
    const Links& l = Current();
    return l.questManager ? l.questManager->GetBestScore() : 0;
}

// The game must be recorded before the notices are shown, because ReachedByLastGame reports on the
// game recorded last. Without quest progress neither happens.
void GameStageHost::RecordGameResult(const StageData& game, const StageData* recordedBefore,
                                     LevelDifficulty lvDiff, bool ranked) {
    const Links& l = Current();
    if (!l.questManager) return;
    l.questManager->RecordGame(game, lvDiff, recordedBefore, ranked);
    // The gold of a goal arrives with a word of which goal paid it.
    ShowGoalNotices(l.questManager->ReachedByLastGame());
}

void GameStageHost::SaveToLocalFile() {
    const Links& l = Current();
    // The stage goes on whatever the outcome: a failed commit is logged by LoadSave and the values
    // stay pending for the next one.
    if (l.loadSave) (void)l.loadSave->SaveToLocalFile();
}

// With no settings linked, swiping is on, and the two methods below fall back to 0.4 and 1.5.
bool GameStageHost::UseSwipe() {
    const Links& l = Current();
    return l.gameSetting ? l.gameSetting->useSwipe_ : true;
}

float GameStageHost::SwipeDistance() {
    const Links& l = Current();
    return l.gameSetting ? l.gameSetting->SwipeDistance_ : 0.4f;
}

float GameStageHost::FlickSensitivity() {
    const Links& l = Current();
    return l.gameSetting ? l.gameSetting->flickSensitivity_ : 1.5f;
}

// A parameter is either a 64-bit integer or a string. Any further type added to the variant needs
// its own branch here, since std::get throws when the value is not a string.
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

void GameStageHost::PlaySound(StageSound sound) {
    // The stage's tune takes over from the menus'.
    if (sound == StageSound::GameStageBGM && Current().soundManager)
        SoundManager::Stop(Current().soundManager->menuBGM);
    SoundManager::Play(Source(Current().soundManager, sound));
}
void GameStageHost::StopSound(StageSound sound) {
    SoundManager::Stop(Source(Current().soundManager, sound));
}

bool GameStageHost::IsSoundPlaying(StageSound sound) {
    engine::AudioSource* s = Source(Current().soundManager, sound);
    return s && s->isPlaying();
}

// The step matters only to ChainStep; the other effects ignore it. A new effect stays silent until
// it has a case here.
void GameStageHost::PlayEffect(StageEffect effect, int step) {
    SoundManager* sm = Current().soundManager;
    if (!sm) return;
    switch (effect) {
        case StageEffect::RowClear:
            return SoundManager::Play(sm->rowClear);
        case StageEffect::ChainStep:
            return sm->PlayChainStep(step);
        case StageEffect::GoldRing:
            return SoundManager::Play(sm->goldRing);
        case StageEffect::LevelUp:
            return SoundManager::Play(sm->levelUp);
        case StageEffect::Danger:
            return SoundManager::Play(sm->danger);
        case StageEffect::Overflow:
            return SoundManager::Play(sm->overflow);
        case StageEffect::GameOver:
            return SoundManager::Play(sm->gameOver);
        case StageEffect::NewBest:
            return SoundManager::Play(sm->newBest);
        case StageEffect::Refused:
            return SoundManager::Play(sm->refused);
    }
}

// The pending replay is checked first, and that path returns without ending the daily record. If
// no game manager is up, it falls through to the main menu like an ordinary exit.
void GameStageHost::ChangeSceneToMainMenu() {
    // A game chosen to watch (the game-over window's Watch) opens the stage screen again on it.
    if (ReplayLibrary::PendingWatch()) {
        if (GameManager* m = GameManager::Instance()) {
            m->ChangeScene(m->CurrentScene, SceneType::GameStage);
            return;
        }
    }
    // Ended before the scene changes, so that the next game takes its difficulty and items from
    // the player again.
    DailyRecord::End();
    const Links& l = Current();
    if (l.changeSceneToMainMenu) {
        l.changeSceneToMainMenu();
    } else {
        engine::Log::Error("GameStageHost.ChangeSceneToMainMenu() no way to the main menu");
    }
}

// Outside a daily game the date and seed keep the defaults of StageGameStart. In one, the seed is
// derived from the date alone, so the same date gives the same seed.
StageGameStart GameStageHost::NextGameStart() {
    StageGameStart start;
    if (DailyRecord::Active()) {
        start.daily = DailyRecord::Date();
        start.seed = DailyBoard::Seed(start.daily);
    }
    // Ticks since the Unix epoch divided by ticks per second give seconds: 90 seconds after the
    // epoch yields 90. UTC keeps the time zone out of it.
    start.unixTime = (engine::DateTime::UtcNow().Ticks() - engine::DateTime::UnixEpochTicks) /
                     engine::TimeSpan::TicksPerSecond;
    return start;
}

// The build name and the tables hash both come from the replay library, which also stores the
// games.
std::string GameStageHost::BuildName() {
    return ReplayLibrary::BuildName();
}

std::uint64_t GameStageHost::TablesHash() {
    return ReplayLibrary::TablesHash();
}

// The daily record is told first, so it hears of the game whether or not the file can be stored.
// An empty path means nothing was stored, and then no line is logged here.
void GameStageHost::GameRecorded(const StageReplay& replay) {
    DailyRecord::Recorded(replay);
    const std::string path = ReplayLibrary::Store(replay);
    if (!path.empty())
        engine::Log::Info(
            fmt::format("Replay: {} ({} frames, score {})", path, replay.frames.size(), replay.result.score));
}
