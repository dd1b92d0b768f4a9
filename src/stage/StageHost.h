#pragma once
// What the stage needs from the application around it: the level table, the player's difficulty,
// items and gold, quest progress and saving at the end of a game, the input settings, analytics,
// the shared stage sounds and the way back to the main menu. The scene builder connects the
// application's roots; tests connect their own real objects.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "data/LevelDifficulty.h"

class LevelData;
class ItemData;
class StageData;
struct StageReplay;

// How the next game starts: its rings from a given seed (the daily board), or from the shared
// generator when none; and when it starts, for the record.
struct StageGameStart {
    std::optional<std::uint64_t> seed;
    std::string daily;  // the daily board's date, YYYY-MM-DD, when it is one
    std::int64_t unixTime = 0;
};

// An analytics event: its name and its parameters in the order they were given.
struct StageEvent {
    using Value = std::variant<std::int64_t, std::string>;
    std::string name;
    std::vector<std::pair<std::string, Value>> params;

    StageEvent& Param(std::string key, Value value) {
        params.emplace_back(std::move(key), std::move(value));
        return *this;
    }
};

// The shared audio sources the stage plays.
enum class StageSound { GameStageBGM, Tick, Tock, NormalButtonClick };

// The one-off sounds of a game's events, played by the stage's screen.
enum class StageEffect {
    RowClear,
    ChainStep,
    GoldRing,
    LevelUp,
    Danger,
    Overflow,
    GameOver,
    NewBest,
    Refused,  // a move that was not made
};

class StageHost {
  public:
    virtual ~StageHost() = default;

    // Level table: the row of a difficulty and level (clamped to the table), or null.
    virtual const LevelData* GetLevelData(LevelDifficulty lvDif, int level) = 0;

    // Player record.
    virtual LevelDifficulty CurrentLevelDifficulty() = 0;
    virtual std::vector<const ItemData*> SelectedItemList() = 0;
    // The new balance, or -1 when it would become negative (nothing changes then).
    virtual int AddGold(int addValue, bool saveData) = 0;
    // The player's gold now, for the stage's gold display; -1 when the host keeps no balance.
    virtual int GoldBalance() { return -1; }

    // Quest progress and saving.
    virtual void QuestClearCheckByStageResult(const StageData& stageData, LevelDifficulty lvDiff) = 0;
    virtual int GetHighScoreByDifficulty() = 0;
    // The best score over every difficulty.
    virtual int GetBestScore() { return GetHighScoreByDifficulty(); }
    // Records a game that ended in the player's long-term results. `recordedBefore` is what an
    // earlier record of the same game held (it went on after it was recorded at the continue
    // window): the game is then not counted again and its totals grow by what it gained since.
    // `ranked`: the game's score goes to the difficulty's leaderboard.
    virtual void RecordGameResult(const StageData& game, const StageData* recordedBefore,
                                  LevelDifficulty lvDiff, bool ranked) {
        (void)ranked;
        if (!recordedBefore) QuestClearCheckByStageResult(game, lvDiff);
    }
    virtual void SaveToLocalFile() = 0;

    // User settings of the input.
    virtual bool UseSwipe() = 0;
    virtual float SwipeDistance() = 0;
    virtual float FlickSensitivity() = 0;

    virtual void SendEvent(const StageEvent& event) = 0;

    virtual void PlaySound(StageSound sound) = 0;
    virtual void StopSound(StageSound sound) = 0;
    virtual bool IsSoundPlaying(StageSound sound) = 0;
    // The sound of a game's event; `step` is the chain step of ChainStep (2 for the second row of a
    // chain, higher rising). Silent by default.
    virtual void PlayEffect(StageEffect /*effect*/, int /*step*/ = 0) {}

    // Records the main menu as the current scene and loads it.
    virtual void ChangeSceneToMainMenu() = 0;

    // Replays: how the next game starts, what the recording carries of the build and its tables,
    // and the finished game's recording (at its game over, or when it was left).
    virtual StageGameStart NextGameStart() { return {}; }
    virtual std::string BuildName() { return {}; }
    virtual std::uint64_t TablesHash() { return 0; }
    virtual void GameRecorded(const StageReplay& /*replay*/) {}

    // The host the stage scene uses when none is given (set by the application's start-up).
    static StageHost* Default();
    static void SetDefault(StageHost* host);
};
