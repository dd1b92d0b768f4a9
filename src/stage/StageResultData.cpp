/*
 * Keeps parallel lists that grow by one entry per AddScoreLog call, and reads them back as text or
 * entries. The logged times are running totals: GetScoreList subtracts neighbours, ScoreLog
 * returns them as they are.
 */
#include "stage/StageResultData.h"

#include <fmt/format.h>

void StageResultData::AddScoreLog() {
    scoreList_.push_back(Score);
    timeList_.push_back(PlaySeconds);
    linesList_.push_back(TotalLines);
}

int StageResultData::ContinueGoldRate() const {
    // Out-of-range counts stick to the ends of the table: -1 gives 100, 4 gives 300 and so does 7.
    if (ContinueCount < 0) return continuePct.front();
    if (ContinueCount >= static_cast<int>(continuePct.size())) return continuePct.back();
    return continuePct[static_cast<size_t>(ContinueCount)];
}

std::string StageResultData::GetPlayTimeToString() const {
    return fmt::format("{:.2f}", PlaySeconds);
}

std::string StageResultData::GetScoreList() const {
    std::string text;
    for (size_t i = 0; i < scoreList_.size(); ++i) {
        // Totals of 10 and 25.5 seconds give gaps of 0 and 15.5.
        const float since = i == 0 ? 0.0f : timeList_[i] - timeList_[i - 1];
        text += fmt::format("{:02}, {}, {}\n", i + 1, scoreList_[i], since);
    }
    return text;
}

std::vector<StageResultData::ScoreLogEntry> StageResultData::ScoreLog() const {
    std::vector<ScoreLogEntry> log;
    for (size_t i = 0; i < scoreList_.size(); ++i) {
        ScoreLogEntry e;
        e.number = static_cast<int>(i) + 1;
        e.score = scoreList_[i];
        e.seconds = i < timeList_.size() ? timeList_[i] : 0.0f;
        e.lines = i < linesList_.size() ? linesList_[i] : -1;
        log.push_back(e);
    }
    return log;
}
