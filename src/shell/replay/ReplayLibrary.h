#pragma once
// The data folder's replays (replays/ in it): a file for each of the last 20 games, the best game of
// each difficulty and of each daily board kept beside them, and the game waiting to be watched. A
// file that cannot be read is left where it is and named in the log; it is never played.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stage/StageReplay.h"

class ReplayLibrary {
  public:
    static constexpr size_t kRecentGames = 20;

    struct Entry {
        std::string path;
        StageReplayHeader header;
        StageReplayResult result;
        bool best = false;  // the best game of its difficulty (or of its daily board)
    };

    // replays/ in the data folder, made when first asked for.
    static std::string Folder();
    // What this build plays: its rules and a fingerprint of its level and item tables.
    static uint32_t Rules() { return StageRulesVersion(); }
    static uint64_t TablesHash();
    static std::string BuildName();

    // Keeps a finished game: a file among the recent ones (the oldest beyond 20 go), and the best
    // file of its difficulty or daily board when it scores higher. Returns the recent file's path,
    // empty when it could not be written (logged).
    static std::string Store(const StageReplay& replay);
    // The kept games, newest first, the best ones included once each.
    static std::vector<Entry> List();
    // The best kept game of a difficulty (LevelDifficulty) or of a daily board, empty path when none.
    static Entry Best(int difficulty, const std::string& daily = {});
    // The file of a ranked game: its difficulty and score, played within a minute of `unixTime`.
    static std::string FindFor(int difficulty, int score, int64_t unixTime);
    // The same among entries already listed (List), for a window that matches many rows at once.
    static std::string FindIn(const std::vector<Entry>& entries, int difficulty, int score, int64_t unixTime);
    static StageReplayDecoded Read(const std::string& path);
    // The file of the last game stored in this run.
    static const std::string& LastStored();

    // The game to watch next (the stage scene plays it); from the command line the run ends with it.
    static void Watch(std::shared_ptr<const StageReplay> replay, bool fromCommandLine = false);
    static std::shared_ptr<const StageReplay> PendingWatch();
    static bool WatchFromCommandLine();
    static void EndWatch();
};

class GameStageManager;
// Watches the game that just ended on `stage`: the stage first leaves as its main-menu key does
// (the game's gold and quests are paid), then the stage screen opens again on the replay. False,
// and nothing happens, when the game has no readable replay.
bool WatchLastGame(GameStageManager* stage);
