/*
 * Sorts level rows into one group per difficulty and answers lookups in two steps, first the group
 * and then the level within it. The load creates a group when the first row of its difficulty
 * arrives. Groups and rows both live in deques that only grow at the end, so pointers handed out
 * stay valid while rows are added.
 */
#include "data/LevelTable.h"

#include <fmt/format.h>

#include "data/CsvReader.h"
#include "data/TableRows.h"
#include "kestrel/util/LogWrapper.h"

void LevelTable::InitDic() {
    FillNames(lvDifficultyDic_,
              {LevelDifficulty::None, LevelDifficulty::Easy, LevelDifficulty::Normal, LevelDifficulty::Hard});
}

LevelDifficulty LevelTable::GetLevelDifficulty(std::string_view text) const {
    return FindName(lvDifficultyDic_, text);
}

const LevelGroup* LevelTable::GetLevelGroup(LevelDifficulty lvDif) const {
    for (const LevelGroup& group : levelGroupList_) {
        if (group.lvDifficulty_ == lvDif) return &group;
    }
    return nullptr;
}

const LevelData* LevelTable::GetLevelData(LevelDifficulty lvDif, int level) const {
    const LevelGroup* group = GetLevelGroup(lvDif);
    if (!group) {
        LogWrapper::Instance().Logging(
            LT_Error, fmt::format("GetLevelData() LevelGroup is null, {0}", ToString(lvDif)));
        return nullptr;
    }
    // With rows 1 to 20, a request for 0 becomes 1 and a request for 25 becomes 20.
    if (level <= 0) level = 1;
    // The last row in table order, not the highest number: past the end the game keeps its pace.
    if (!group->levelList_.empty() && group->levelList_.back().level_ < level)
        level = group->levelList_.back().level_;
    // Can still be null, as the group wants an exact match: with rows 1, 2 and 4, level 3 finds
    // nothing.
    return group->GetLevelData(level);
}

bool LevelTable::LoadFromCsvReader(CsvReader& cr, std::string_view filename) {
    // Has to come before the rows are read, since each "Difficulty" text is looked up in this
    // dictionary.
    InitDic();
    if (cr.Count() == 0) return false;

    int read = 0;
    int added = 0;
    auto readRow = [&] {
        const LevelDifficulty difficulty = GetLevelDifficulty(cr["Difficulty"]);
        // Rows without a difficulty make no group, but they still count in `read`.
        if (difficulty != LevelDifficulty::None) {
            LevelGroup* group = nullptr;
            for (LevelGroup& g : levelGroupList_) {
                if (g.lvDifficulty_ == difficulty) {
                    group = &g;
                    break;
                }
            }
            if (!group) {
                group = &levelGroupList_.emplace_back();
                // A new group starts out as Easy, so without this line later rows of another
                // difficulty would not find it.
                group->lvDifficulty_ = difficulty;
            }
            LevelData data;
            data.level_ = CsvReader::ToInt32(cr["Level"]);
            data.lines_ = CsvReader::ToInt32(cr["Lines"]);
            data.bucketCount_ = CsvReader::ToInt32(cr["BucketCount"]);
            data.bucketCapacity_ = CsvReader::ToInt32(cr["BucketCapacity"]);
            data.torusKinds_ = CsvReader::ToInt32(cr["TorusKinds"]);
            data.specialTorusPct_ = CsvReader::ToInt32(cr["SpecialTorusPct"]);
            data.xSpeed_ = CsvReader::ToSingle(cr["xSpeed"]);
            data.xScore_ = CsvReader::ToSingle(cr["xScore"]);
            data.scorePerTorus_ = CsvReader::ToInt32(cr["ScorePerTorus"]);
            data.goldTorusGenDelay_ = CsvReader::ToSingle(cr["GoldTorusGenDelay"]);
            group->levelList_.push_back(data);
            ++added;
        }
        ++read;
    };
    const bool result = ReadRows(cr, filename, readRow, [&] { return static_cast<size_t>(read); });
    // Two skipped rows out of sixty are logged as "58/60".
    LogRowsRead(filename, fmt::format("{0}/{1}", added, read), result);
    return result;
}
