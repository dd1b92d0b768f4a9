#pragma once
// The level rows of every difficulty ("LevelTbl"), grouped by difficulty in order of first
// appearance.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "data/ITableLoader.h"
#include "data/LevelGroup.h"

class LevelTable : public ITableLoader {
  public:
    [[nodiscard]] bool LoadFromCsvReader(CsvReader& cr, std::string_view filename) override;

    // The row for a level of a difficulty: levels below 1 read as 1, levels past the last row
    // read as the last row. Null (with an error line) when the difficulty has no rows.
    const LevelData* GetLevelData(LevelDifficulty lvDif, int level) const;
    const LevelGroup* GetLevelGroup(LevelDifficulty lvDif) const;

    void InitDic();
    LevelDifficulty GetLevelDifficulty(std::string_view text) const;

    std::deque<LevelGroup> levelGroupList_;
    std::map<std::string, LevelDifficulty, std::less<>> lvDifficultyDic_;
};
