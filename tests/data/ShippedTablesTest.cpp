// The tables the game ships: they load cleanly and hold what play needs.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "LogLines.h"
#include "ResourceFolder.h"
#include "data/TableManager.h"

namespace {

// Stage geometry the capacities must respect (world units): ring slot height, the bucket-local
// height at which a released ring starts to fall, column spacing and the width the camera always
// shows.
constexpr float kTorusHeight = 0.4f;
// With rings 0.4 high the limit is 7.1 - 0.4 = 6.7, so a column may hold 16 rings (6.4) but not 17
// (6.8).
constexpr float kMovingStartPosY = 7.1f;
constexpr float kBucketWidth = 0.9f;
constexpr float kReferenceWidth = 7.2f;

// The tables are loaded once and shared by all tests of the suite, so a test must only read them.
class ShippedTables : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The resource root points at the shipped assets only until this function returns, so all
        // loading has to happen here.
        ResourceFolder folder(TORELLO_DEFAULT_ASSETS_DIR);
        tables_ = new TableManager;
        log_ = new LogLines;
        tables_->LoadTables();
        // The lines are copied out before the collector is deleted. Its destructor also detaches
        // it from the logger, which would otherwise keep calling a dead object.
        lines_ = log_->Lines();
        delete log_;
    }
    static void TearDownTestSuite() { delete tables_; }

    static inline TableManager* tables_ = nullptr;
    static inline LogLines* log_ = nullptr;
    static inline std::vector<std::string> lines_;
};

TEST_F(ShippedTables, EveryTableLoadsWithSuccessAndNoError) {
    for (const char* name : {"LevelTbl", "ItemTbl", "QuestTbl", "LanguageTbl", "TextTbl"}) {
        const std::string prefix = std::string("[Impt] file:") + name + ", lines:";
        const auto summary = std::find_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
            return l.find(prefix) != std::string::npos;
        });
        // Stops the test before the iterator is dereferenced when a table wrote no summary.
        ASSERT_NE(summary, lines_.end()) << name;
        EXPECT_TRUE(summary->ends_with(", success\n")) << *summary;
    }
    // Five tables with one summary each make five lines, so any extra line, such as a conversion
    // error, fails here.
    EXPECT_EQ(lines_.size(), 5u);
}

TEST_F(ShippedTables, LevelsOfEveryDifficulty) {
    for (LevelDifficulty d : {LevelDifficulty::Easy, LevelDifficulty::Normal, LevelDifficulty::Hard}) {
        // The traces add the difficulty and the level to a failure message, which would otherwise
        // not tell which pass of the loops failed.
        SCOPED_TRACE(ToString(d));
        const LevelGroup* group = tables_->LevelTbl().GetLevelGroup(d);
        ASSERT_NE(group, nullptr);
        ASSERT_GE(group->levelList_.size(), 30u);
        const LevelData* prev = nullptr;
        int number = 1;
        for (const LevelData& row : group->levelList_) {
            SCOPED_TRACE(row.level_);
            // Levels must run 1, 2, 3 and so on in table order. A hole would make the lookup
            // return null, and a last row out of order would lower the level at which lookups are
            // clamped.
            EXPECT_EQ(row.level_, number++);
            EXPECT_GE(row.lines_, 1);
            EXPECT_GE(row.torusKinds_, 2);
            EXPECT_LE(row.torusKinds_, 6);
            EXPECT_GT(row.specialTorusPct_, 0);
            EXPECT_LE(row.specialTorusPct_, 20);
            EXPECT_GE(row.goldTorusGenDelay_, 10.0f);
            EXPECT_LE(row.goldTorusGenDelay_, 60.0f);
            EXPECT_GT(row.scorePerTorus_, 0);
            // A full column's top ring stays below the height where released rings start.
            EXPECT_LT(row.bucketCapacity_ * kTorusHeight, kMovingStartPosY - kTorusHeight);
            // Seven columns take 7 * 0.9 = 6.3 of the 7.2 units in view.
            EXPECT_LE(row.bucketCount_, 7);
            EXPECT_LE(row.bucketCount_ * kBucketWidth, kReferenceWidth);
            if (prev) {
                // The board is built from one row but drawn from the current one: keep it fixed.
                EXPECT_EQ(row.bucketCount_, prev->bucketCount_);
                EXPECT_EQ(row.bucketCapacity_, prev->bucketCapacity_);
                // Lines, ring kinds and the special percentage may stay level from one row to the
                // next, while speed and score factor must rise every time.
                EXPECT_GE(row.lines_, prev->lines_);
                EXPECT_GT(row.xSpeed_, prev->xSpeed_);
                EXPECT_GT(row.xScore_, prev->xScore_);
                EXPECT_GE(row.torusKinds_, prev->torusKinds_);
                EXPECT_GE(row.specialTorusPct_, prev->specialTorusPct_);
            }
            // Pointing into the list is fine because the loop does not change it.
            prev = &row;
        }
        // The row-by-row checks would accept values that never change, so the last row must also
        // exceed the first.
        EXPECT_GT(group->levelList_.back().lines_, group->levelList_.front().lines_);
        EXPECT_GT(group->levelList_.back().torusKinds_, group->levelList_.front().torusKinds_);
    }
    const LevelData* easy = tables_->LevelTbl().GetLevelData(LevelDifficulty::Easy, 1);
    EXPECT_EQ(easy->bucketCount_, 3);
    EXPECT_EQ(easy->torusKinds_, 3);
    // Level 1000 is clamped to the last Hard row, so this looks at the end of the table whatever
    // its length.
    const LevelData* hard = tables_->LevelTbl().GetLevelData(LevelDifficulty::Hard, 1000);
    EXPECT_EQ(hard->bucketCount_, 5);
    EXPECT_EQ(hard->torusKinds_, 6);
    // Each difficulty starts and ends faster than the one before it.
    for (int level : {1, 30}) {
        // The margin of 0.001 lets Easy and Normal have equal speeds; the step from Normal to Hard
        // has no such margin.
        EXPECT_LT(tables_->LevelTbl().GetLevelData(LevelDifficulty::Easy, level)->xSpeed_,
                  tables_->LevelTbl().GetLevelData(LevelDifficulty::Normal, level)->xSpeed_ + 0.001f);
        EXPECT_LT(tables_->LevelTbl().GetLevelData(LevelDifficulty::Normal, level)->xSpeed_,
                  tables_->LevelTbl().GetLevelData(LevelDifficulty::Hard, level)->xSpeed_);
    }
}

TEST_F(ShippedTables, ItemsCoverEveryEffect) {
    const ItemTable& items = tables_->ItemTbl();
    ASSERT_GT(items.Count(), 0);
    // Each flag turns true once any item has that effect, so the effects may be spread over
    // several items.
    bool showNext = false, mover = false, slower = false, special = false, wait = false;
    float slowDownSum = 0.0f;
    std::set<int> ids;
    for (const ItemData& item : items.ItemList()) {
        SCOPED_TRACE(item.itemId_);
        EXPECT_NE(item.itemType_, ItemType::None);
        // The insert reports false for an identifier already in the set, which exposes a
        // duplicate.
        EXPECT_TRUE(ids.insert(item.itemId_).second) << "repeated identifier";
        EXPECT_GT(item.price_, 0);
        EXPECT_LE(item.price_, 300);  // a few games' gold
        EXPECT_FALSE(item.description_.empty());
        showNext |= item.showNext_;
        mover |= item.addMoverCapacity_ > 0;
        slower |= item.decTorusSpeed_ > 0.0f;
        special |= item.specialTorus_;
        wait |= item.addTorusWaitTime_ > 0.0f;
        slowDownSum += item.decTorusSpeed_;
    }
    EXPECT_TRUE(showNext && mover && slower && special && wait);
    // The slow-down of all items together must stay below 100: three items of 30 pass with 90, a
    // fourth would fail with 120.
    EXPECT_LT(slowDownSum, 100.0f);
}

TEST_F(ShippedTables, EveryItemDescriptionIsTranslatedIntoEveryLanguage) {
    for (const ItemData& item : tables_->ItemTbl().ItemList()) {
        // Checks that the key exists at all before asking for its text in each language.
        ASSERT_NE(tables_->TextTbl().FindTextList(item.description_), nullptr) << item.description_;
        for (const LanguageData& language : tables_->LanguageTbl().LanguageList()) {
            const std::string text = tables_->TextTbl().GetText(language.code_, item.description_);
            EXPECT_FALSE(text.empty()) << item.description_ << " " << language.enumString_;
            // The text lookup can hand back the key itself when it has no text, so a missing
            // translation is not empty and needs this comparison.
            EXPECT_NE(text, item.description_) << language.enumString_;
        }
    }
}

TEST_F(ShippedTables, QuestsOfEveryCheckedTypeWithRisingTargets) {
    std::set<int> ids;
    for (QuestType type : {QuestType::ScoreAccum, QuestType::ScoreEasy, QuestType::ScoreNormal,
                           QuestType::ScoreHard, QuestType::LevelAccum, QuestType::LineAccum}) {
        SCOPED_TRACE(ToString(type));
        const QuestGroup* group = tables_->QuestTbl().GetQuestGroup(type);
        ASSERT_NE(group, nullptr);
        // Each type needs three quests or more, so that rising targets can be compared at all.
        ASSERT_GE(group->questList_.size(), 3u);
        const QuestData* prev = nullptr;
        bool achievement = false;
        for (const QuestData& quest : group->questList_) {
            // Cleared quests are remembered by identifier alone, so identifiers are unique overall.
            EXPECT_TRUE(ids.insert(quest.questId_).second) << quest.questId_;
            EXPECT_EQ(quest.rewardType_, RewardType::Gold);
            EXPECT_GT(quest.rewardCount_, 0);
            // The achievement flag and the Google code must agree: a flagged quest without a code
            // fails, and so does a code on an unflagged quest.
            EXPECT_EQ(quest.isAchievement_, !quest.googleCode_.empty());
            achievement |= quest.isAchievement_;
            if (prev) {
                // Targets must rise strictly, while the reward may repeat but not shrink.
                EXPECT_GT(quest.value_, prev->value_);
                EXPECT_GE(quest.rewardCount_, prev->rewardCount_);
            }
            prev = &quest;
        }
        // At least one quest of each type has to be an achievement.
        EXPECT_TRUE(achievement);
    }
}

TEST_F(ShippedTables, Languages) {
    const LanguageTable& languages = tables_->LanguageTbl();
    ASSERT_GE(languages.Count(), 11);
    // Code 1 is what the locale lookup falls back to, so it has to be English.
    EXPECT_EQ(languages.GetCode("English"), 1);
    std::set<std::string> names;
    int code = 1;
    for (const LanguageData& language : languages.LanguageList()) {
        EXPECT_EQ(language.code_, code++) << "codes are the text slots: 1, 2, 3 ...";
        EXPECT_TRUE(language.enable_);
        EXPECT_TRUE(names.insert(language.language_).second) << language.language_;
        // Looks each name up again: if two rows shared a name, one of them would get the other's
        // code.
        EXPECT_EQ(languages.GetCode(language.enumString_), language.code_)
            << "repeated " << language.enumString_;
        // A table name is not a locale. Passed as one it must give "Unknown" and not match a
        // language by its first letters.
        EXPECT_EQ(LanguageTable::SystemLanguageName(language.enumString_), "Unknown");
    }
    for (const char* name : {"Korean", "Japanese", "ChineseSimplified", "ChineseTraditional", "Spanish",
                             "Portuguese", "French", "German", "Russian", "Italian"}) {
        // Zero would mean a missing row and 1 is English, so each of these needs a code of its own
        // above 1.
        EXPECT_GT(languages.GetCode(name), 1) << name;
    }
    // Follows three locales through to the shipped codes, including the choice between the two
    // Chinese scripts.
    EXPECT_EQ(languages.GetLanguageCodeBySystemLanguage("ko_KR.UTF-8"), languages.GetCode("Korean"));
    EXPECT_EQ(languages.GetLanguageCodeBySystemLanguage("zh_TW.UTF-8"),
              languages.GetCode("ChineseTraditional"));
    EXPECT_EQ(languages.GetLanguageCodeBySystemLanguage("pt_BR.UTF-8"), languages.GetCode("Portuguese"));
}

}  // namespace
