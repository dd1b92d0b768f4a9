/*
 * Keeps gold, items and results in plain members that last as long as the host.
 */
#include "stage/StandaloneStageHost.h"

#include "stage/StageData.h"

std::vector<const ItemData*> StandaloneStageHost::SelectedItemList() {
    std::vector<const ItemData*> out;
    out.reserve(items.size());
    // These pointers lead into items, so they hold only while that vector is unchanged.
    for (const ItemData& item : items) out.push_back(&item);
    return out;
}

int StandaloneStageHost::AddGold(int addValue, bool) {
    // Refused, with gold unchanged: 50 plus -80.
    if (gold + addValue < 0) return -1;
    gold += addValue;
    return gold;
}

void StandaloneStageHost::QuestClearCheckByStageResult(const StageData& stageData, LevelDifficulty) {
    ++gamesRecorded;
    lastResult = stageData;
    if (stageData.Score > bestScore) bestScore = stageData.Score;
}
