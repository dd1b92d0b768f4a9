// Saving and loading the progress: the local store file, the game-service snapshot requests and
// the key-value cloud mirroring with its change notices.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <ostream>

#include "ProgressFixture.h"
#include "engine/core/Message.h"
#include "engine/io/Log.h"

namespace progress_test {
namespace {

// Adds a complete saved game to the progress fixture. A test puts it into the store file with
// WriteStoredGame() and then calls StartUp(), which loads it into the player and quest records.
// The checks compare those records with the texts below, and the texts with what the store holds
// afterwards.
class LoadSaveTest : public ProgressFixture {
  protected:
    // A saved game as an older run left it in the file.
    void WriteStoredGame() {
        // The game is written through a separate store that is closed again before OpenStore()
        // opens the fixture's store on the same file. Call this before StartUp(), or the load will
        // not see the game.
        engine::PreferenceStore writer;
        ASSERT_TRUE(writer.Open(StoreFile()));
        writer.SetString("saveddate", "04/30/2024 20:00:00");
        writer.SetString("player", kPlayer);
        writer.SetString("questbase", kQuestBase);
        writer.SetString("questclear", kQuestClear);
        writer.SetString("accumstage", kAccumStage);
        ASSERT_TRUE(writer.Save());
        writer.Close();
        OpenStore();
    }

    // Members are initialised in the order they are declared: the two packed times need local_,
    // and kPlayer needs both of them. Reordering these lines would build the text from values not
    // yet set.
    const engine::DateTime local_ = engine::DateTime::Now();
    // The regeneration started two minutes ago and the last reward was taken yesterday. With these
    // times the load is expected to leave adscount at 2 and logindays at 5.
    const int64_t regen_ = (local_ - engine::TimeSpan(0, 2, 0)).ToPacked();
    const int64_t reward_ = local_.AddDays(-1).ToPacked();
    // Indented by four spaces, as the store's own player part is, because tests compare the stored
    // text with it byte for byte.
    const std::string kPlayer =
        "{\n    \"gold\": 2750,\n    \"tutorial\": true,\n    \"rating\": false,\n"
        "    \"refusecount\": 1,\n    \"adscount\": 2,\n    \"adsregentime\": " +
        std::to_string(regen_) + ",\n    \"rewarddate\": " + std::to_string(reward_) +
        ",\n    \"logindays\": 5\n}";
    const std::string kQuestBase =
        R"({"gamecount":31,"scorehigh":48000,"scorehigheasy":12000,"scorehighnormal":48000,"scorehighhard":900})";
    // The dates differ only in the last digit. At this size a double can hold only every 1024th
    // integer, so a reader that went through one would lose the final 1.
    const std::string kQuestClear =
        R"([{"questid":2,"clearutcdate":5249535422147450000},{"questid":9,"clearutcdate":5249535422147450001}])";
    const std::string kAccumStage = R"({"accumscore":310000,"accumlevel":120,"accumlines":1400})";
};

// StartUp() finds no saved game and writes the start values at once. The settings are not part of
// the saved game and reach the store only through their own save.
TEST_F(LoadSaveTest, FirstStartWritesTheFiveSavedGameKeysAndTheSettingsOnlyAtTheEnd) {
    StartUp();
    for (const char* key : {"saveddate", "player", "questbase", "questclear", "accumstage"}) {
        EXPECT_TRUE(StoredHas(key)) << key;
    }
    EXPECT_FALSE(StoredHas("settings"));
    EXPECT_EQ(Stored("saveddate"), "05/01/2024 06:12:45");
    // Parsing and dumping again removes the indentation, so this compares the values and the order
    // of the keys. Note that adscount starts at 3, not 0.
    EXPECT_EQ(
        StoredJson("player").dump(),
        R"({"gold":0,"tutorial":false,"rating":false,"refusecount":0,"adscount":3,"adsregentime":0,"rewarddate":0,"logindays":0})");
    // Looks at the raw text, since the comparison above cannot see the indentation.
    EXPECT_NE(Stored("player").find("\n    \"gold\": 0,"), std::string::npos)
        << "the player part is indented";
    EXPECT_EQ(Stored("questbase"),
              R"({"gamecount":0,"scorehigh":0,"scorehigheasy":0,"scorehighnormal":0,"scorehighhard":0})");
    EXPECT_EQ(Stored("questclear"), "[]");
    EXPECT_EQ(Stored("accumstage"), R"({"accumscore":0,"accumlevel":0,"accumlines":0})");

    // The end of the application: progress, then the settings.
    EXPECT_TRUE(loadSave->SaveToLocalFile());
    EXPECT_TRUE(loadSave->SaveSettingToLocalFile());
    EXPECT_EQ(
        StoredJson("settings").dump(),
        R"({"language":0,"soundfx":true,"music":true,"swipedistance":0.4,"flicksensitivity":1.5,"savedtime":0,"icloudsave":true})");
    // The settings are stored over several lines, like the player part; the quest parts above are
    // compact.
    EXPECT_NE(Stored("settings").find('\n'), std::string::npos);
}

TEST_F(LoadSaveTest, AStoredGameRestoresEveryStoredField) {
    WriteStoredGame();
    engine::LogCapture log;
    StartUp();
    // A load in which every part is readable writes no line with this prefix.
    EXPECT_FALSE(log.Contains("LoadGameData()")) << log.Text();
    EXPECT_EQ(player.Gold(), 2750);
    EXPECT_TRUE(player.Tutorial());
    EXPECT_FALSE(player.ratingManager_.IsRating());
    EXPECT_EQ(player.ratingManager_.RefuseCount(), 1);
    EXPECT_EQ(player.rewardVideoAdsManager_.AccumulateAdsCount(), 2);
    EXPECT_EQ(player.rewardVideoAdsManager_.StartAdsRegenTime().ToPacked(), regen_);
    EXPECT_EQ(player.dailyRewardManager_.RewardDate().ToPacked(), reward_);
    EXPECT_EQ(player.dailyRewardManager_.LoginDays(), 5);
    EXPECT_EQ(quests.gameCount_, 31);
    EXPECT_EQ(quests.scoreHigh_, 48000);
    EXPECT_EQ(quests.scoreHighEasy_, 12000);
    EXPECT_EQ(quests.scoreHighNormal_, 48000);
    EXPECT_EQ(quests.scoreHighHard_, 900);
    ASSERT_EQ(quests.questClearList_.size(), 2u);
    EXPECT_EQ(quests.questClearList_[1].questId_, 9);
    EXPECT_EQ(quests.questClearList_[1].clearUtcDate_, 5249535422147450001);
    EXPECT_EQ(quests.accumStageData_.Score, 310000);
    EXPECT_EQ(quests.accumStageData_.Level, 120);
    EXPECT_EQ(quests.accumStageData_.Lines, 1400);
    // Reading changes nothing in the file.
    EXPECT_EQ(Stored("saveddate"), "04/30/2024 20:00:00");
    // Byte for byte the same text: a load that saved again would also have changed the date
    // checked above.
    EXPECT_EQ(Stored("player"), kPlayer);
}

// A store with the saved game's parts but no saved date (written in part, or the date lost) is not
// a first start: the parts are read and nothing is overwritten with start values.
TEST_F(LoadSaveTest, PartsWithoutTheSavedDateAreReadAndKept) {
    {
        // Leaves out "saveddate", "questclear" and "accumstage". The block ends the writer's life
        // before OpenStore() opens the file.
        engine::PreferenceStore writer;
        ASSERT_TRUE(writer.Open(StoreFile()));
        writer.SetString("player", kPlayer);
        writer.SetString("questbase", kQuestBase);
        ASSERT_TRUE(writer.Save());
    }
    OpenStore();
    engine::LogCapture log;
    StartUp();
    EXPECT_TRUE(log.Contains("has no \"saveddate\"; its parts are read and kept")) << log.Text();
    EXPECT_EQ(player.Gold(), 2750);
    EXPECT_TRUE(player.Tutorial());
    EXPECT_EQ(quests.gameCount_, 31);
    EXPECT_EQ(Stored("player"), kPlayer);
    EXPECT_EQ(Stored("questbase"), kQuestBase);
}

// One part of the saved game replaced by something its reader cannot use, with the words the log
// must give as the reason.
struct BadPart {
    const char* key;
    const char* text;  // nullptr: stored as an integer, not a text
    const char* logged;
};

class LoadSaveBadPart : public LoadSaveTest, public ::testing::WithParamInterface<BadPart> {};

// Spoils one key of a complete stored game and expects the damage to stay in that part: its record
// keeps what it held, the other three load, and the spoiled value is kept in the table
// prefs_damaged.
TEST_P(LoadSaveBadPart, KeepsItsRecordLogsAndLetsTheOthersLoad) {
    WriteStoredGame();
    engine::PreferenceStore writer;
    ASSERT_TRUE(writer.Open(StoreFile()));
    if (GetParam().text) {
        writer.SetString(GetParam().key, GetParam().text);
    } else {
        // Stores a number where a text belongs, which the load has to treat like unreadable text.
        writer.SetInt(GetParam().key, 12);
    }
    ASSERT_TRUE(writer.Save());
    writer.Close();
    OpenStore();
    // What each record holds before the load, so that a kept record can be told apart.
    player.AddGold(11, false);
    quests.gameCount_ = 22;
    quests.questClearList_ = {{33, 0}};
    quests.accumStageData_.Score = 44;

    engine::LogCapture log;
    StartUp();
    const std::string key = GetParam().key;
    EXPECT_TRUE(log.Contains(std::string("LoadGameData() ") + key + " " + GetParam().logged)) << log.Text();
    // Each record held a marker that differs from the stored game. With "player" spoiled, for
    // example, gold stays 11 while the game count becomes 31, the clears two entries and the total
    // score 310000.
    EXPECT_EQ(player.Gold(), key == "player" ? 11 : 2750);
    EXPECT_EQ(quests.gameCount_, key == "questbase" ? 22 : 31);
    EXPECT_EQ(quests.questClearList_.size(), key == "questclear" ? 1u : 2u);
    EXPECT_EQ(quests.accumStageData_.Score, key == "accumstage" ? 44 : 310000);

    // The part is reported for the player's notice, and its bytes are kept aside before a save
    // replaces them with the record's values.
    const auto& lost = store.OpenTroubles().lost;
    // Exactly once, so that the player's notice does not name the same part twice.
    EXPECT_EQ(std::count(lost.begin(), lost.end(), key), 1) << key;
    ASSERT_TRUE(loadSave->SaveToLocalFile());
    // The check below reads the file through SQLite itself, because the table is not reached
    // through the store's keys.
    store.Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(StoreFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // quote() shows the kind of the value as well as its content: a text comes back in single
    // quotes, an integer bare. The number 12 kept as a number thus reads 12, and turned into a
    // text it would read '12'.
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT quote(value) FROM prefs_damaged WHERE key = ?1", -1, &st, nullptr),
        SQLITE_OK);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW) << "nothing kept aside for " << key;
    // Copied into a string before the statement is finalized, which frees the memory the column
    // pointer refers to.
    const std::string kept = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_EQ(kept, GetParam().text ? "'" + std::string(GetParam().text) + "'" : std::string("12"));
}

// Covers text that is cut short or is no JSON, valid JSON of the wrong kind, and a value that is
// not a text. "questclear" is the one part that has to be a list, so an object is refused there
// while a list is refused for the others.
INSTANTIATE_TEST_SUITE_P(Parts, LoadSaveBadPart,
                         ::testing::Values(BadPart{"player", "{\"gold\": 5", "is not a JSON object"},
                                           BadPart{"player", "[1, 2]", "is not a JSON object"},
                                           BadPart{"player", "", "is not a JSON object"},
                                           BadPart{"player", nullptr, "is not a JSON object"},
                                           BadPart{"questbase", "gamecount=9", "is not a JSON object"},
                                           BadPart{"questbase", "\"text\"", "is not a JSON object"},
                                           BadPart{"questclear", R"({"questid": 1})", "is not a JSON list"},
                                           BadPart{"questclear", "[{]", "is not a JSON list"},
                                           BadPart{"accumstage", "[]", "is not a JSON object"},
                                           BadPart{"accumstage", "null", "is not a JSON object"}));

TEST_F(LoadSaveTest, SettingsRoundTripAndUnreadableSettingsKeepTheDefaults) {
    setting.language_ = 2;
    setting.soundFx_ = false;
    setting.SwipeDistance_ = 0.55f;
    // The shift sets the top bit, so the value is negative and near the low end of the 64-bit
    // range. It survives the round trip only if it is written and read as a signed 64-bit integer.
    setting.savedTime_ = int64_t{1} << 63 | 638'500'000'000'000'000;
    setting.iCloudSave_ = false;
    EXPECT_TRUE(loadSave->SaveSettingToLocalFile());

    GameSetting readBack;
    // A second component on the same store but with its own settings record, so the values read
    // back come from the store and not from the record that was saved.
    LoadSave* other = root->AddComponent<LoadSave>();
    other->SetStore(&store);
    other->SetRecords(&player, &quests, &readBack);
    other->LoadSettingFromLocalFile();
    EXPECT_EQ(readBack.ToDictionary(), setting.ToDictionary());
    EXPECT_FLOAT_EQ(readBack.SwipeDistance_, 0.55f);

    // Set without a save: the load reads the store's values in memory, so the file need not
    // change.
    store.SetString("settings", "{not json");
    GameSetting defaults;
    other->SetRecords(&player, &quests, &defaults);
    engine::LogCapture log;
    other->LoadSettingFromLocalFile();
    EXPECT_EQ(defaults.ToDictionary(), GameSetting().ToDictionary());
    EXPECT_TRUE(log.Contains("settings is not a JSON object"));
}

TEST_F(LoadSaveTest, WithCloudSavingOffNothingReachesTheCloudStore) {
    setting.iCloudSave_ = false;
    LoadQuests("11\tScoreEasy\t1\t10\tGold\t100\tTrue\tach\t\n");
    StartUp();
    // Drops the calls made during StartUp(), so only what the changes below send is examined.
    calls->clear();
    player.AddGold(500, true);
    player.CompleteTutorial();
    player.ratingManager_.Refused();
    player.dailyRewardManager_.GetReward();
    StageData sd;
    sd.Score = 900;
    quests.QuestClearCheckByStageResult(sd, LevelDifficulty::Easy);
    // The fixture logs the key-value store's calls with the prefix "cloud." and the game service's
    // without it, so one list serves for both checks.
    for (const std::string& call : *calls) EXPECT_FALSE(call.starts_with("cloud.")) << call;
    EXPECT_FALSE(calls->empty());  // the game service still hears of the score
    // The switch stops the mirroring only; the change is still saved on this device.
    EXPECT_EQ(StoredJson("player")["gold"], player.Gold());
    // The snapshot works regardless of the switch.
    EXPECT_FALSE(loadSave->SaveToCloud().empty());
}

// The cloud store has fewer kinds than the game: both integer widths go out as a long, and objects
// and lists as compact JSON text. The 64-bit case, 1 << 40 = 1099511627776, does not fit into 32
// bits and would show a narrowing.
TEST_F(LoadSaveTest, WithCloudSavingOnEachValueIsMirroredByKind) {
    StartUp();
    calls->clear();
    loadSave->SaveToICloud("k.int", int32_t{7});
    loadSave->SaveToICloud("k.long", int64_t{1} << 40);
    loadSave->SaveToICloud("k.bool", true);
    loadSave->SaveToICloud("k.double", 0.5);
    loadSave->SaveToICloud("k.text", "hello");
    loadSave->SaveToICloud("k.dict", Json{{"a", 1}});
    loadSave->SaveToICloud("k.list", Json::array({1, 2}));
    const std::vector<std::string> expected = {
        "cloud.setLong k.int 7",        "cloud.setLong k.long 1099511627776",
        "cloud.setBool k.bool true",    "cloud.setDouble k.double",
        "cloud.setString k.text hello", R"(cloud.setString k.dict {"a":1})",
        "cloud.setString k.list [1,2]",
    };
    EXPECT_EQ(*calls, expected);
    EXPECT_EQ(Cloud().GetString("k.dict"), R"({"a":1})");
}

TEST_F(LoadSaveTest, AKeyValueChangeOfGoldUpdatesItAndRewritesThePlayerPart) {
    WriteStoredGame();
    StartUp();
    Cloud().SetLong("player.gold", 9100);
    // Setting the cloud value alone changes no record. The notice names the changed keys as a JSON
    // list, and its handler then reads their values from the cloud store.
    ASSERT_TRUE(engine::SendMessage("CloudSync", "OnValueChanged", R"(["player.gold"])"));
    EXPECT_EQ(player.Gold(), 9100);
    EXPECT_EQ(StoredJson("player")["gold"], 9100);
    // The whole player part is written again from the record, so the fields that did not change
    // must still be in it.
    EXPECT_EQ(StoredJson("player")["logindays"], 5);

    Cloud().SetLong("quest.scorehigheasy", 15000);
    Cloud().SetLong("other.gold", 1);
    const std::string questBase = Stored("questbase");
    // The new easy score is already in the cloud store but is not named here, so it must not be
    // taken over yet. "other.gold" ends like a known key, which shows that keys are matched whole.
    ASSERT_TRUE(engine::SendMessage("CloudSync", "OnValueChanged", R"(["other.gold","nokey"])"));
    EXPECT_EQ(player.Gold(), 9100);
    EXPECT_EQ(Stored("questbase"), questBase);
    ASSERT_TRUE(engine::SendMessage("CloudSync", "OnValueChanged", R"(["quest.scorehigheasy"])"));
    EXPECT_EQ(quests.scoreHighEasy_, 15000);
    EXPECT_EQ(StoredJson("questbase")["scorehigheasy"], 15000);
}

// One request can be open at a time, whichever its kind. A refused load returns false and a
// refused save an empty text, and neither disturbs the request that is waiting.
TEST_F(LoadSaveTest, TwoSnapshotRequestsInARowTheSecondRefused) {
    StartUp();
    EXPECT_TRUE(loadSave->LoadFromCloud());
    EXPECT_TRUE(loadSave->IsRequestOpen());
    EXPECT_FALSE(loadSave->LoadFromCloud());
    EXPECT_EQ(loadSave->SaveToCloud(), "");
    // Unanswered, the request stays open.
    for (int i = 0; i < 20; ++i) rt.Step(0.5);
    // The 20 steps make 10 s, half of the default answer time, so the request has not timed out.
    EXPECT_FALSE(loadSave->LoadFromCloud());
    // Only records the answer; the waiting routine closes the request in a later frame.
    loadSave->SetCompleteData();
    rt.Step(0.5);
    EXPECT_FALSE(loadSave->IsRequestOpen());

    EXPECT_FALSE(loadSave->SaveToCloud().empty());
    EXPECT_EQ(loadSave->SaveToCloud(), "");
    // An open save keeps out a load as well as a second save.
    EXPECT_FALSE(loadSave->LoadFromCloud());
}

TEST_F(LoadSaveTest, ACompletedSnapshotLoadIsAppliedStoredAndReportedOnce) {
    StartUp();
    int completions = 0;
    loadSave->SetLoadCompleteHandler([&] { ++completions; });
    ASSERT_TRUE(loadSave->LoadFromCloud());
    // The snapshot as the game service returns it: five texts.
    Json snapshot = Json::object();
    snapshot["saveddate"] = "04/30/2024 20:00:00";
    snapshot["player"] = kPlayer;
    snapshot["questbase"] = kQuestBase;
    snapshot["questclear"] = kQuestClear;
    snapshot["accumstage"] = kAccumStage;
    // The data has to come while the load is open and before SetCompleteData(), because the
    // routine applies whatever is there when it sees the answer.
    loadSave->SetUserDataFromCloud(Json::parse(snapshot.dump()));
    EXPECT_EQ(player.Gold(), 0);  // applied by the waiting routine, not at once
    loadSave->SetCompleteData();
    rt.Step(0.2);
    // 0.2 s after the answer the routine has not looked yet; at 0.5 s it has. Other tests step 0.5
    // s after an answer for this reason.
    EXPECT_EQ(completions, 0);
    rt.Step(0.3);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(loadSave->IsRequestOpen());
    EXPECT_EQ(player.Gold(), 2750);
    EXPECT_EQ(quests.scoreHigh_, 48000);
    EXPECT_EQ(StoredJson("player")["gold"], 2750);
    EXPECT_EQ(Stored("questclear"), kQuestClear);
    // The date is that of the local save, not the snapshot's 04/30/2024.
    EXPECT_EQ(Stored("saveddate"), "05/01/2024 06:12:45");

    // The handler is forgotten after its call.
    ASSERT_TRUE(loadSave->LoadFromCloud());
    // This load completes too, but without a new SetLoadCompleteHandler() nobody is told.
    loadSave->SetCompleteData();
    rt.Step(0.5);
    EXPECT_EQ(completions, 1);
}

TEST_F(LoadSaveTest, ALoadWithoutUsableDataAppliesNothingButStillCompletes) {
    WriteStoredGame();
    StartUp();
    // Makes the record (2800) differ from the file (2750), so that a reload from the file or a
    // save to it would both show.
    player.AddGold(50, false);  // not yet stored
    int completions = 0;
    loadSave->SetLoadCompleteHandler([&] { ++completions; });
    ASSERT_TRUE(loadSave->LoadFromCloud());
    engine::LogCapture log;
    // Answered without SetUserDataFromCloud(). The game read at the start is not used in its
    // place: the log line says that there is no data.
    loadSave->SetCompleteData();
    rt.Step(0.5);
    EXPECT_TRUE(log.Contains("LoadGameData() savedUserDataDic_ == null"));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(player.Gold(), 2800);
    EXPECT_EQ(StoredJson("player")["gold"], 2750);  // the local store was not rewritten
    EXPECT_EQ(Stored("saveddate"), "04/30/2024 20:00:00");
}

// A snapshot is one JSON object whose five values are themselves JSON or date texts, so a part has
// to be parsed a second time to get at its fields. The gold was not saved before, which shows that
// the snapshot is built from the records and not from the local file.
TEST_F(LoadSaveTest, ASnapshotSaveSendsTheSavedGameAndReportsTheAnswerOnce) {
    StartUp();
    player.AddGold(1234, false);
    int completions = 0;
    loadSave->SetSaveCompleteHandler([&] { ++completions; });
    const std::string text = loadSave->SaveToCloud();
    const Json sent = Json::parse(text, nullptr, false);
    ASSERT_TRUE(sent.is_object()) << text;
    std::vector<std::string> keys;
    for (const auto& [key, value] : sent.items()) {
        keys.push_back(key);
        EXPECT_TRUE(value.is_string()) << key;
    }
    // The object keeps the order in which the parts were put in, so the order is compared along
    // with the names.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"saveddate", "player", "questbase", "questclear", "accumstage"}));
    EXPECT_EQ(text.find('\n'), std::string::npos) << "the snapshot is compact";
    EXPECT_EQ(Json::parse(sent["player"].get<std::string>())["gold"], 1234);

    rt.Step(0.5);
    // Handing out the text is not yet a completed save; that takes the service's answer.
    EXPECT_EQ(completions, 0);
    loadSave->SetCompleteData();
    rt.Step(0.5);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(loadSave->IsRequestOpen());
}

// ResetData() clears the records in memory only. The number of games played is the one value that
// outlives it: 31 stays while the scores, clears and totals go back to zero.
TEST_F(LoadSaveTest, ResetThenAnOrdinaryEndLeavesClearedProgressButTheGamesCounter) {
    WriteStoredGame();
    StartUp();
    EXPECT_TRUE(loadSave->ResetData());
    EXPECT_EQ(StoredJson("player")["gold"], 2750);  // reaches the file only with the next save
    EXPECT_TRUE(loadSave->SaveToLocalFile());
    EXPECT_TRUE(loadSave->SaveSettingToLocalFile());
    EXPECT_EQ(StoredJson("player")["gold"], 0);
    EXPECT_EQ(Stored("questclear"), "[]");
    EXPECT_EQ(Stored("questbase"),
              R"({"gamecount":31,"scorehigh":0,"scorehigheasy":0,"scorehighnormal":0,"scorehighhard":0})");
    EXPECT_EQ(Stored("accumstage"), R"({"accumscore":0,"accumlevel":0,"accumlines":0})");
}

// Each part is judged alone, so a wrong or missing one costs only its own record. A missing
// "saveddate" does not stop the load either.
TEST_F(LoadSaveTest, ASnapshotWithPartsOfTheWrongKindLoadsTheRest) {
    StartUp();
    ASSERT_TRUE(loadSave->LoadFromCloud());
    Json snapshot = Json::object();
    snapshot["player"] = Json::parse(kPlayer);  // an object, not a text
    snapshot["questbase"] = kQuestBase;
    snapshot["accumstage"] = 5;
    loadSave->SetUserDataFromCloud(snapshot);
    engine::LogCapture log;
    loadSave->SetCompleteData();
    rt.Step(0.5);
    // The player part had the right content but came as an object and not as a text, so it is not
    // applied.
    EXPECT_EQ(player.Gold(), 0);
    EXPECT_EQ(quests.gameCount_, 31);
    EXPECT_TRUE(log.Contains("LoadGameData() player is not a text"));
    EXPECT_TRUE(log.Contains("LoadGameData() questclear is missing"));
    EXPECT_TRUE(log.Contains("LoadGameData() accumstage is not a text"));
}

// A store that can never write its file: its folder's place is taken by a regular file, which
// stops the write for any user, root included. The values stay in the store's memory.
class LoadSaveUnwritableStore : public LoadSaveTest {
  protected:
    // The base set-up has to run first, since it makes the folder and the LoadSave component used
    // here. The component is then switched over to the store that cannot write.
    void SetUp() override {
        LoadSaveTest::SetUp();
        dir.Write("taken", "a file where the store's folder should be");
        // Takes the lines that the failing Open() logs, so they do not mix with those a test
        // checks.
        engine::LogCapture quiet;
        ASSERT_FALSE(unwritable.Open(dir / "taken/prefs.sqlite3"));
        loadSave->SetStore(&unwritable);
    }
    engine::PreferenceStore unwritable;
};

// One way of saving, with the name it logs under and a key it leaves in the store. The function
// returns the save's own result.
struct FailedSaveCase {
    const char* label;
    const char* name;  // the save as its log line names it
    std::function<bool(LoadSave&, const Player&)> save;
    const char* key;  // one key the save sets
    friend void PrintTo(const FailedSaveCase& c, std::ostream* os) { *os << c.label; }
};

class LoadSaveFailedCommit : public LoadSaveUnwritableStore,
                             public ::testing::WithParamInterface<FailedSaveCase> {};

// A save that cannot commit has to return false and log a line, and its values must remain in the
// store's memory, marked unsaved, for a later commit. The first-start case calls
// LoadFromLocalFile() but expects the name SaveToLocalFile(), because the load writes the start
// values through that save.
TEST_P(LoadSaveFailedCommit, IsLoggedAndReportedAndTheValuesStayPending) {
    engine::LogCapture log;
    EXPECT_FALSE(GetParam().save(*loadSave, player));
    EXPECT_TRUE(log.Contains(std::string(GetParam().name) + " could not commit the local store"))
        << log.Text();
    EXPECT_TRUE(log.Contains("PreferenceStore: cannot save")) << log.Text();
    EXPECT_TRUE(unwritable.HasKey(GetParam().key));
    EXPECT_TRUE(unwritable.HasUnsavedChanges());
}

INSTANTIATE_TEST_SUITE_P(
    Saves, LoadSaveFailedCommit,
    ::testing::Values(
        FailedSaveCase{"SavedGame", "SaveToLocalFile()",
                       [](LoadSave& ls, const Player&) { return ls.SaveToLocalFile(); }, "saveddate"},
        FailedSaveCase{"OnePart", "SavePartDataToLocalFile()",
                       [](LoadSave& ls, const Player& p) {
                           // Saves a single part, so "player" is the key to look for and not
                           // "saveddate".
                           return ls.SavePartDataToLocalFile("player", p.ToDictionary());
                       },
                       "player"},
        FailedSaveCase{"Settings", "SaveSettingToLocalFile()",
                       [](LoadSave& ls, const Player&) { return ls.SaveSettingToLocalFile(); }, "settings"},
        // The first start writes the start values.
        FailedSaveCase{"FirstStart", "SaveToLocalFile()",
                       [](LoadSave& ls, const Player&) { return ls.LoadFromLocalFile(); }, "accumstage"}),
    [](const auto& info) { return std::string(info.param.label); });

// The counterpart to the failing saves: each kind returns true on a store that can write, and
// nothing is left waiting afterwards.
TEST_F(LoadSaveTest, SavesThatCommitReportSuccess) {
    EXPECT_TRUE(loadSave->LoadFromLocalFile());  // the first start writes the start values
    EXPECT_TRUE(loadSave->SaveToLocalFile());
    EXPECT_TRUE(loadSave->SavePartDataToLocalFile("player", player.ToDictionary()));
    EXPECT_TRUE(loadSave->SaveSettingToLocalFile());
    EXPECT_FALSE(store.HasUnsavedChanges());
}

TEST_F(LoadSaveTest, ASaveRefusedByALockedFileKeepsTheStoredGameAndTheNextSaveWritesTheChange) {
    WriteStoredGame();
    StartUp();
    ASSERT_EQ(player.Gold(), 2750);

    // Another connection holds the file's write lock, so the commit gives up.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &holder), SQLITE_OK);
    // An exclusive transaction keeps other connections from writing until it ends, so the store's
    // commit fails although the file itself is sound.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    player.AddGold(100, false);
    {
        engine::LogCapture log;
        EXPECT_FALSE(loadSave->SaveToLocalFile());
        EXPECT_TRUE(log.Contains("SaveToLocalFile() could not commit the local store")) << log.Text();
    }
    ASSERT_EQ(sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);

    // The fallback of -1 keeps a missing gold value apart from a real one.
    EXPECT_EQ(StoredJson("player").value("gold", int64_t{-1}), 2750) << "the stored game is as it was";
    // A locked file must not be taken for a damaged one: no copy with ".corrupt-" in its name may
    // have been set aside.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    EXPECT_TRUE(store.HasUnsavedChanges());

    // The next commit, here the settings at the end, also writes the progress that waited.
    EXPECT_TRUE(loadSave->SaveSettingToLocalFile());
    EXPECT_EQ(StoredJson("player").value("gold", int64_t{-1}), 2850);
    EXPECT_TRUE(StoredHas("settings"));
}

// A snapshot request that gets no answer ends as failed when the answer time runs out, and the
// next request of either kind opens and completes.
struct UnansweredCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    CloudRequest kind;
};

class LoadSaveUnanswered : public LoadSaveTest, public testing::WithParamInterface<UnansweredCase> {
  protected:
    // Brings the two ways of opening a request to one result: a save gives the text to send, empty
    // when refused, and a load gives a bool.
    bool Open(CloudRequest kind) {
        return kind == CloudRequest::Save ? !loadSave->SaveToCloud().empty() : loadSave->LoadFromCloud();
    }
};

// Runs once for a save and once for a load. The timeout must close the request, report it once
// through the fail handler and leave the records and the stored game as they were.
TEST_P(LoadSaveUnanswered, EndsAsFailedAfterTheAnswerTimeAndTheNextRequestWorks) {
    StartUp();
    loadSave->SetAnswerTimeout(3.0f);
    int completions = 0;
    std::vector<std::pair<CloudRequest, CloudFailure>> failures;
    loadSave->SetSaveCompleteHandler([&] { ++completions; });
    loadSave->SetLoadCompleteHandler([&] { ++completions; });
    loadSave->SetFailHandler([&](CloudRequest r, CloudFailure f) { failures.emplace_back(r, f); });
    const int gold = player.Gold();
    const std::string storedPlayer = Stored("player");

    ASSERT_TRUE(Open(GetParam().kind));
    engine::LogCapture log;
    for (int i = 0; i < 5; ++i) rt.Step(0.5);  // 2.5 s: still waiting
    EXPECT_TRUE(loadSave->IsRequestOpen());
    EXPECT_TRUE(failures.empty());
    // These two steps bring the wait from 2.5 s to 3.5 s, past the limit of 3 s.
    rt.Step(0.5);
    rt.Step(0.5);
    EXPECT_FALSE(loadSave->IsRequestOpen());
    EXPECT_EQ(
        failures,
        (std::vector<std::pair<CloudRequest, CloudFailure>>{{GetParam().kind, CloudFailure::TimedOut}}));
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(log.Contains("no answer from the game service within 3 s"));
    EXPECT_EQ(player.Gold(), gold);
    EXPECT_EQ(Stored("player"), storedPlayer);

    // The answer that comes too late changes nothing, and does not answer the next request.
    loadSave->SetCompleteData(GetParam().kind, true);
    EXPECT_TRUE(log.Contains("came when none was waiting"));
    for (CloudRequest next : {CloudRequest::Save, CloudRequest::Load}) {
        ASSERT_TRUE(Open(next));
        rt.Step(0.5);
        // If the late answer had been remembered, this new request would already have been closed
        // by it.
        EXPECT_TRUE(loadSave->IsRequestOpen());
        loadSave->SetCompleteData(next, true);
        rt.Step(0.5);
        EXPECT_FALSE(loadSave->IsRequestOpen());
    }
    // One save and one load. The handlers set before the timeout still serve the requests after
    // it, since a failure does not use them up.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(failures.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Requests, LoadSaveUnanswered,
                         testing::Values(UnansweredCase{"Save", CloudRequest::Save},
                                         UnansweredCase{"Load", CloudRequest::Load}),
                         [](const auto& info) { return std::string(info.param.name); });

// After a request timed out, its late answer (or one of another run) carries another id than the
// request open now: it is dropped, and only the open request's own answer completes it.
TEST_F(LoadSaveTest, AnAnswerCarryingAnotherRequestsIdIsDroppedAndTheOpenOneWaitsForItsOwn) {
    StartUp();
    loadSave->SetAnswerTimeout(1.0f);
    int completions = 0;
    loadSave->SetSaveCompleteHandler([&] { ++completions; });
    ASSERT_FALSE(loadSave->SaveToCloud().empty());
    // Kept for later: once the request has timed out, OpenRequestId() no longer gives this id.
    const std::string first = loadSave->OpenRequestId();
    // 1.5 s in all, beyond the answer time of 1 s.
    for (int i = 0; i < 3; ++i) rt.Step(0.5);
    ASSERT_FALSE(loadSave->IsRequestOpen());
    ASSERT_FALSE(loadSave->SaveToCloud().empty());
    const std::string second = loadSave->OpenRequestId();
    EXPECT_NE(first, second);

    engine::LogCapture log;
    // Both answers match the open request in kind and report success, so the id alone tells them
    // apart.
    loadSave->SetCompleteData(CloudRequest::Save, true, first);  // the late "saved"
    loadSave->SetCompleteData(CloudRequest::Save, true, std::string("elsewhere"));
    rt.Step(0.5);
    EXPECT_TRUE(loadSave->IsRequestOpen());
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(log.Contains("request " + first + " came while request " + second + " waits")) << log.Text();
    EXPECT_TRUE(log.Contains("request elsewhere came while request " + second + " waits")) << log.Text();
    // The right id is not enough; the kind has to match as well.
    EXPECT_FALSE(loadSave->AnswersOpenRequest(CloudRequest::Load, second));  // not a load

    loadSave->SetCompleteData(CloudRequest::Save, true, second);
    rt.Step(0.5);
    EXPECT_FALSE(loadSave->IsRequestOpen());
    EXPECT_EQ(completions, 1);
    // With no request open the id is empty.
    EXPECT_TRUE(loadSave->OpenRequestId().empty());
}

// A loaded snapshot is the player's asked-for record for gold and the like, but what only grows
// (games played, best scores, totals, reached quests, the tutorial done) stays where the records
// are further.
TEST_F(LoadSaveTest, ASnapshotLoadKeepsWhatOnlyGrows) {
    WriteStoredGame();
    StartUp();
    ASSERT_EQ(quests.gameCount_, 31);
    ASSERT_TRUE(loadSave->LoadFromCloud());
    Json snapshot = Json::object();
    snapshot["saveddate"] = "05/01/2024 10:00:00";
    snapshot["player"] = R"({"gold":10,"tutorial":false,"rating":false,"refusecount":0,"adscount":2,)"
                         R"("adsregentime":0,"rewarddate":0,"logindays":1})";
    snapshot["questbase"] =
        R"({"gamecount":2,"scorehigh":100,"scorehigheasy":100,"scorehighnormal":50000,"scorehighhard":0})";
    snapshot["questclear"] = R"([{"questid":5,"clearutcdate":7}])";
    snapshot["accumstage"] = R"({"accumscore":1000,"accumlevel":500,"accumlines":10})";
    loadSave->SetUserDataFromCloud(snapshot);
    loadSave->SetCompleteData(CloudRequest::Load, true, loadSave->OpenRequestId());
    rt.Step(0.5);
    EXPECT_FALSE(loadSave->IsRequestOpen());
    EXPECT_EQ(player.Gold(), 10);
    EXPECT_EQ(player.dailyRewardManager_.LoginDays(), 1);
    // The snapshot says false, but a finished tutorial is not undone.
    EXPECT_TRUE(player.Tutorial());
    EXPECT_EQ(quests.gameCount_, 31);
    EXPECT_EQ(quests.scoreHigh_, 48000);
    EXPECT_EQ(quests.scoreHighNormal_, 50000);
    EXPECT_EQ(quests.accumStageData_.Score, 310000);
    EXPECT_EQ(quests.accumStageData_.Level, 500);
    // The union of both lists: quests 2 and 9 from the stored game and quest 5 from the snapshot.
    EXPECT_EQ(quests.questClearList_.size(), 3u);
    // The merged record is what gets stored, not the snapshot's count of 2.
    EXPECT_EQ(StoredJson("questbase")["gamecount"], 31);
    EXPECT_EQ(StoredJson("player")["gold"], 10);
}

TEST_F(LoadSaveTest, TheAnswerTimeDefaultsToTwentySecondsAndRefusesSenselessValues) {
    StartUp();
    EXPECT_EQ(loadSave->AnswerTimeout(), 20.0f);
    for (float senseless : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        // A valid time is set first, so the check shows that a senseless value brings back the
        // default and does not merely leave the 7 s in place. NaN needs a case of its own because
        // comparisons such as "less than zero" are false for it.
        loadSave->SetAnswerTimeout(7.0f);
        loadSave->SetAnswerTimeout(senseless);
        EXPECT_EQ(loadSave->AnswerTimeout(), LoadSave::kDefaultAnswerTimeout_sec) << senseless;
    }
    // A time that is too long is cut to the maximum, not replaced by the default.
    loadSave->SetAnswerTimeout(1e9f);
    EXPECT_EQ(loadSave->AnswerTimeout(), LoadSave::kMaxAnswerTimeout_sec);

    // Unanswered for 19.5 s the default still waits; at 20 s it gives up.
    loadSave->SetAnswerTimeout(LoadSave::kDefaultAnswerTimeout_sec);
    ASSERT_FALSE(loadSave->SaveToCloud().empty());
    // 39 steps of 0.5 s make 19.5 s; the two further steps reach 20.5 s.
    for (int i = 0; i < 39; ++i) rt.Step(0.5);
    EXPECT_TRUE(loadSave->IsRequestOpen());
    rt.Step(0.5);
    rt.Step(0.5);
    EXPECT_FALSE(loadSave->IsRequestOpen());
}

TEST_F(LoadSaveTest, ASaveTheServiceRefusedIsReportedAsFailedNotCompleted) {
    StartUp();
    int completions = 0;
    std::vector<std::pair<CloudRequest, CloudFailure>> failures;
    loadSave->SetSaveCompleteHandler([&] { ++completions; });
    loadSave->SetFailHandler([&](CloudRequest r, CloudFailure f) { failures.emplace_back(r, f); });
    ASSERT_FALSE(loadSave->SaveToCloud().empty());
    // An answer of the other kind is not this request's.
    loadSave->SetCompleteData(CloudRequest::Load, true);
    rt.Step(0.5);
    EXPECT_TRUE(loadSave->IsRequestOpen());
    // The same call as for a success, with false for the outcome: the service did answer, so the
    // failure is Refused and not TimedOut.
    loadSave->SetCompleteData(CloudRequest::Save, false);
    rt.Step(0.5);
    EXPECT_FALSE(loadSave->IsRequestOpen());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(
        failures,
        (std::vector<std::pair<CloudRequest, CloudFailure>>{{CloudRequest::Save, CloudFailure::Refused}}));
    // The completion is still registered for the next save, which succeeds.
    ASSERT_FALSE(loadSave->SaveToCloud().empty());
    loadSave->SetCompleteData(CloudRequest::Save, true);
    rt.Step(0.5);
    // The handler was kept through the refused save and is called for this one only.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(failures.size(), 1u);
}

// A refused load goes to the fail handler alone. This differs from a load that succeeds without
// data, which does count as completed.
TEST_F(LoadSaveTest, ALoadThatFailedAppliesNothingAndIsNoCompletion) {
    WriteStoredGame();
    StartUp();
    int completions = 0;
    std::vector<std::pair<CloudRequest, CloudFailure>> failures;
    loadSave->SetLoadCompleteHandler([&] { ++completions; });
    loadSave->SetFailHandler([&](CloudRequest r, CloudFailure f) { failures.emplace_back(r, f); });
    ASSERT_TRUE(loadSave->LoadFromCloud());
    loadSave->SetCompleteData(CloudRequest::Load, false);
    rt.Step(0.5);
    EXPECT_FALSE(loadSave->IsRequestOpen());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(
        failures,
        (std::vector<std::pair<CloudRequest, CloudFailure>>{{CloudRequest::Load, CloudFailure::Refused}}));
    // The records still hold the game read at the start.
    EXPECT_EQ(player.Gold(), 2750);
    EXPECT_EQ(Stored("saveddate"), "04/30/2024 20:00:00");  // the local store was not rewritten
}

TEST_F(LoadSaveTest, ASavedGameDeliveredWhenNoLoadWaitsIsIgnored) {
    WriteStoredGame();
    StartUp();
    Json snapshot = Json::object();
    snapshot["player"] = R"({"gold": 1})";
    // The data read from the local file at the start is still held here; its text is kept for the
    // comparison below.
    ASSERT_NE(loadSave->SavedUserDataDic(), nullptr);
    const std::string before = loadSave->SavedUserDataDic()->dump();
    engine::LogCapture log;
    // No LoadFromCloud() has opened a request, so the snapshot must not take the place of the data
    // held.
    loadSave->SetUserDataFromCloud(snapshot);
    EXPECT_TRUE(log.Contains("no snapshot load is waiting"));
    ASSERT_NE(loadSave->SavedUserDataDic(), nullptr);
    EXPECT_EQ(loadSave->SavedUserDataDic()->dump(), before);
    // Applies the held data once more. Had the stray snapshot been taken, the gold would now be 1.
    EXPECT_TRUE(loadSave->LoadGameData());
    EXPECT_EQ(player.Gold(), 2750);
}

}  // namespace
}  // namespace progress_test
