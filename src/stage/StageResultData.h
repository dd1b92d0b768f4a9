#pragma once
// What one game accumulates across its continues: play time, gold won from gold rings, continues
// bought and a log of the play time, score and lines of the whole game at every board start and
// every continue offer.

#include <array>
#include <string>
#include <vector>

#include "stage/StageData.h"

class StageResultData : public StageData {
  public:
    StageResultData() = default;

    int ContinueCount = 0;
    float PlaySeconds = 0.0f;
    int GainGold = 0;
    // Price rate in percent by continue number.
    std::array<int, 5> continuePct = {100, 120, 150, 200, 300};
    std::vector<int> scoreList_;
    std::vector<float> timeList_;
    // The game's lines at each logged moment; a log kept without them (shorter) reads as unknown.
    std::vector<int> linesList_;

    // What the player's records already hold of this game. A game is recorded when it ends (its
    // game over, or the player leaving at the continue window); one that goes on after such a
    // record adds only what it gained since, and is counted and ranked once.
    bool Recorded = false;
    StageData RecordedPart;  // Score, Level and TotalLines as recorded
    int RecordedGold = 0;
    bool RankSubmitted = false;
    // The bests as they stood before the game's first record: the game-over window tells a new
    // best against these.
    int BestBefore = 0;
    int TopBestBefore = 0;

    // One logged moment: its number from 1, the play time, the score and the lines so far (-1 when
    // the log did not keep them).
    struct ScoreLogEntry {
        int number = 0;
        float seconds = 0.0f;
        int score = 0;
        int lines = -1;
    };

    void AddPlayTime(float addSec) { PlaySeconds += addSec; }
    void AddGainGold(int addValue) { GainGold += addValue; }
    void AddScoreLog();
    // The rate for the next continue; the last rate once the table runs out.
    int ContinueGoldRate() const;
    std::string GetPlayTimeToString() const;
    // One line per logged moment: number, score, seconds since the previous moment.
    std::string GetScoreList() const;
    // The logged moments, oldest first.
    std::vector<ScoreLogEntry> ScoreLog() const;
};
