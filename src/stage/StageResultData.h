#pragma once
// What one game accumulates across its continues: play time, gold won from gold rings, continues
// bought and a log of the score at every board start and every continue offer.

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

    void AddPlayTime(float addSec) { PlaySeconds += addSec; }
    void AddGainGold(int addValue) { GainGold += addValue; }
    void AddScoreLog();
    // The rate for the next continue; the last rate once the table runs out.
    int ContinueGoldRate() const;
    std::string GetPlayTimeToString() const;
    // One line per logged moment: number, score, seconds since the previous moment.
    std::string GetScoreList() const;
};
