// The stage connected to the game's own host (GameStageHost) over the application's records: the
// player's gold, quest progress and the saved game in a real preference store file, and the
// analytics events through LogEvent. The stage draws on the stage tests' recording screen.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "data/TableManager.h"
#include "data/UiTranslator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "progress/GameSetting.h"
#include "progress/LoadSave.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"
#include "shell/GameStageHost.h"
#include "stage/Bucket.h"
#include "stage/GameStageManager.h"
#include "stage/Mover.h"
#include "stage/RecordingStageScreen.h"
#include "stage/StageTouchSensor.h"
#include "stage/Torus.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::ordered_json;

// Joins a real stage to real records. The host, the LoadSave component and the quests hold
// pointers to the members below, so a test can change a record directly and see the stage act on
// it, or play the stage and read the record or the file. dir is declared first and so is destroyed
// last, after the store whose file lies in it.
class StageProgressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed seed makes the random choices the same on each run.
        engine::Random::Seed(21);
        tables.LoadTables();
        ASSERT_TRUE(store.Open(dir / "prefs.sqlite3"));
        // The links are filled in before the scene is loaded, because the stage is built against
        // this host. The loadSave link has to wait for the scene builder, where that component is
        // created.
        host.links().levelTable = &tables.LevelTbl();
        host.links().player = &player;
        host.links().questManager = &quests;
        host.links().gameSetting = &setting;
        host.links().changeSceneToMainMenu = [this] { ++mainMenuLoads; };
        // LoadSave is a component and needs a game object in a scene, so the saving side is wired
        // here: LoadSave gets the store and the records, and the player and quests get LoadSave
        // back so that their changes can reach the file.
        rt.Scenes().Register(2, "GameStage", [this](engine::Scene&) {
            stage = BuildRecordedStage(&host, screen);
            loadSave = engine::GameObject::Create("Game Manager")->AddComponent<LoadSave>();
            loadSave->SetStore(&store);
            loadSave->SetRecords(&player, &quests, &setting);
            player.SetLoadSave(loadSave);
            quests.SetPlayer(&player);
            quests.SetLoadSave(loadSave);
            quests.SetQuestTable(&tables.QuestTbl());
            host.links().loadSave = loadSave;
        });
        rt.Scenes().LoadScene(2);
        // The builder must have run by the end of this step of zero seconds, which the assertion
        // below checks. No game time has passed when a test begins.
        rt.Step(0.0);
        ASSERT_NE(stage, nullptr);
    }

    void Frame() { rt.Step(1.0 / 60.0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Overflows bucket 0 with rings of types no row can match.
    void Fail() {
        // IsAligning stays true while the rings go in one by one and is dropped once the bucket
        // has no space left, before the next frame runs. The frames after that carry the stage
        // through its line check and its failing state, so the caller finds it in whatever
        // follows: the continue window after a first overflow, the game over after a continue.
        Bucket* b = stage->BucketAt(0);
        b->IsAligning = true;
        while (b->HasSpace()) {
            Torus* ring = b->torusPref.Instantiate(&b->gameObject())->GetComponent<Torus>();
            ring->Init(stage, 9);
            b->AddToTop(ring);
        }
        b->IsAligning = false;
        while (stage->State() == StageState::SS_Play || stage->State() == StageState::SS_CheckLine) Frame();
        while (stage->State() == StageState::SS_Fail) Frame();
    }
    // Opens the file through a second store, so the answer is what has really been written and not
    // what the records hold in memory. Text that is not JSON gives a discarded value instead of a
    // parse exception. Callers pass -1 as the default so that a missing field cannot pass for a
    // real count of zero.
    Json Stored(const std::string& key) {
        engine::PreferenceStore reader;
        EXPECT_TRUE(reader.Open(dir / "prefs.sqlite3"));
        return Json::parse(reader.GetString(key, ""), nullptr, false);
    }

    testsupport::TempDir dir;
    RecordingStageScreen screen;
    engine::Runtime rt;
    engine::PreferenceStore store;
    TableManager tables;
    Player player;
    QuestManager quests;
    GameSetting setting;
    GameStageHost host{GameStageHost::Links{}};
    GameStageManager* stage = nullptr;
    LoadSave* loadSave = nullptr;
    int mainMenuLoads = 0;
};

TEST_F(StageProgressTest, ContinueSpendsThePlayersGoldAndStoresIt) {
    player.AddGold(250, false);
    Frames(3);
    Fail();
    ASSERT_EQ(stage->State(), StageState::SS_Continue);
    stage->OnContinueButtonClick();
    // The continue costs 200: 250 - 200 = 50.
    EXPECT_EQ(player.Gold(), 50);
    EXPECT_EQ(Stored("player").value("gold", -1), 50);
    Frames(3);
    EXPECT_EQ(stage->State(), StageState::SS_Play);
    // The continued game goes on at level 2, not at the level 1 it failed on.
    EXPECT_EQ(stage->stageData()->Level, 2);
}

TEST_F(StageProgressTest, TheEndOfAGamePaysRecordsAndSaves) {
    // The capture has to be in place before the first frames, which send the StageStart and
    // SelectItem events.
    engine::LogCapture capture;
    player.AddGold(150, false);
    Frames(3);
    EXPECT_TRUE(capture.Contains("Analytics event StageStart {\"Mode\":\"Easy\"}"));
    EXPECT_TRUE(capture.Contains("Analytics event SelectItem {\"count\":0}"));
    Fail();
    stage->OnContinueButtonClick();  // 150 gold is not enough
    Frame();
    ASSERT_EQ(stage->State(), StageState::SS_GameOver);
    // A refused continue ends the game but takes nothing.
    EXPECT_EQ(player.Gold(), 150);
    EXPECT_TRUE(capture.Contains("Analytics event StageEnd_Easy {\"level\":1,\"GainGold\":0}"));

    stage->stageData()->AddScore(4321);
    stage->stageData()->AddGainGold(8);
    stage->OnMainMenuButtonClick();
    Frames(2);
    // 150 + 8 from the gold rings, and whatever the quests reached by this game pay.
    EXPECT_GE(player.Gold(), 158);
    // Compares two yes-or-no answers: there is more than 158 gold exactly when some quest was
    // cleared. Extra gold without a cleared quest fails, and so does a cleared quest that paid
    // nothing.
    EXPECT_EQ(player.Gold() > 158, !quests.questClearList_.empty());
    EXPECT_EQ(quests.gameCount_, 1);
    EXPECT_EQ(quests.GetHighScoreByDifficulty(LevelDifficulty::Easy), 4321);
    EXPECT_EQ(Stored("questbase").value("scorehigheasy", -1), 4321);
    EXPECT_EQ(Stored("player").value("gold", -1), player.Gold());
    EXPECT_EQ(mainMenuLoads, 1);
}

TEST_F(StageProgressTest, AGameIsRecordedAtItsGameOverAndLeavingAfterItAddsNothing) {
    // The old best is 300 both for Easy and over all difficulties, so the 700 scored below beats
    // both.
    quests.scoreHighEasy_ = quests.scoreHigh_ = 300;
    Frames(3);
    stage->stageData()->AddScore(700);
    stage->stageData()->AddGainGold(5);
    Fail();
    // Closing the panel declines the continue, which leads to the game over on the next frame.
    stage->OnContinuePanelCloseButtonClick();
    Frame();
    ASSERT_EQ(stage->State(), StageState::SS_GameOver);
    // Recorded and stored before any window asks what next.
    EXPECT_EQ(quests.gameCount_, 1);
    EXPECT_EQ(Stored("questbase").value("gamecount", -1), 1);
    EXPECT_EQ(Stored("questbase").value("scorehigheasy", -1), 700);
    EXPECT_EQ(Stored("player").value("gold", -1), 5);
    // The window still knows the bests from before the game.
    EXPECT_EQ(stage->stageData()->BestBefore, 300);
    EXPECT_EQ(stage->stageData()->TopBestBefore, 300);

    stage->OnMainMenuButtonClick();
    Frames(2);
    // A second recording on the way out would show here as two games, a score of 1400 or 10 gold.
    EXPECT_EQ(quests.gameCount_, 1);
    EXPECT_EQ(quests.accumStageData_.Score, 700);
    EXPECT_EQ(player.Gold(), 5);
    EXPECT_EQ(mainMenuLoads, 1);
}

TEST_F(StageProgressTest, LeavingAtTheContinueWindowRecordsTheGameAndAContinueNeverCountsItTwice) {
    player.AddGold(250, false);
    Frames(3);
    stage->stageData()->AddScore(500);
    stage->stageData()->AddLines(4);
    Fail();
    ASSERT_EQ(stage->State(), StageState::SS_Continue);
    // The page is hidden at the continue window (a phone's browser may end it there).
    rt.SetApplicationPaused(true);
    Frame();
    // The pause alone has recorded the game and written it to the file, though the stage is still
    // waiting at the continue window.
    EXPECT_EQ(quests.gameCount_, 1);
    EXPECT_EQ(Stored("questbase").value("gamecount", -1), 1);
    EXPECT_EQ(Stored("questbase").value("scorehigheasy", -1), 500);
    EXPECT_EQ(Stored("accumstage").value("accumlines", -1), 4);
    // It comes back and the player continues and plays on.
    rt.SetApplicationPaused(false);
    Frame();
    stage->OnContinueButtonClick();
    Frames(3);
    ASSERT_EQ(stage->State(), StageState::SS_Play);
    stage->stageData()->AddScore(300);
    stage->stageData()->AddLines(2);
    // The game was continued once already, so this overflow leads to the game over and not to a
    // second continue window.
    Fail();
    ASSERT_EQ(stage->State(), StageState::SS_GameOver);
    EXPECT_EQ(quests.gameCount_, 1);
    // The game counts once with its final totals: 500 + 300 = 800 points and 4 + 2 = 6 lines.
    // Adding the finished game on top of what the pause recorded would give 1300 points and 10
    // lines.
    EXPECT_EQ(quests.scoreHighEasy_, 800);
    EXPECT_EQ(quests.accumStageData_.Score, 800);
    EXPECT_EQ(quests.accumStageData_.Lines, 6);
    EXPECT_EQ(quests.accumStageData_.Level, 2);
    // Still the best from before the game, not the 500 stored at the pause.
    EXPECT_EQ(stage->stageData()->BestBefore, 0);
    EXPECT_EQ(Stored("questbase").value("scorehigheasy", -1), 800);
}

TEST_F(StageProgressTest, AGoalReachedByTheGamePaysWithAWordOfWhichGoal) {
    // The notice is put into words through the text table, so the translator needs a source before
    // the goal is reached.
    UiTranslator::SetSource({&tables.TextTbl(), [] { return 1; }, [] { return 1; }});
    engine::LogCapture capture;
    Frames(3);
    // Exactly the number of rows the goal asks for, so reaching it is enough and passing it is not
    // needed.
    stage->stageData()->AddLines(50);
    Fail();
    stage->OnContinuePanelCloseButtonClick();
    Frame();
    ASSERT_EQ(stage->State(), StageState::SS_GameOver);
    EXPECT_TRUE(capture.Contains("Notice: Goal reached: 50 rows cleared, +50 gold")) << capture.Text();
    EXPECT_EQ(player.Gold(), 50);
    // The source points at this fixture's tables, so it is taken away before they are destroyed.
    UiTranslator::SetSource({});
}

TEST_F(StageProgressTest, QuittingAtTheContinueWindowRecordsTheGame) {
    Frames(3);
    stage->stageData()->AddScore(250);
    Fail();
    ASSERT_EQ(stage->State(), StageState::SS_Continue);
    // No frame runs after the quit, so the recording and the write to the file must be finished
    // within this call.
    rt.NotifyApplicationQuit();
    EXPECT_EQ(quests.gameCount_, 1);
    EXPECT_EQ(Stored("questbase").value("gamecount", -1), 1);
    EXPECT_EQ(Stored("questbase").value("scorehigheasy", -1), 250);
}

TEST_F(StageProgressTest, TheSelectedItemsAndTheInputSettingAct) {
    ItemData wide;
    wide.itemId_ = 3;
    wide.itemType_ = ItemType::MoverSkin;
    wide.addMoverCapacity_ = 2;
    player.AddGold(500, false);
    ASSERT_TRUE(player.AddItem(wide));
    // SetUp has already built the stage, so the item and this setting must take effect on a stage
    // that exists, by the end of the three frames below.
    setting.useSwipe_ = false;
    engine::LogCapture capture;
    Frames(3);
    // The 8 places include the 2 that the item adds.
    EXPECT_EQ(stage->mover_->Capacity(), 8);
    EXPECT_TRUE(capture.Contains("Analytics event ItemKind {\"name\":\"MoverSkin\"}"));
    // With useSwipe_ off the sensor must hold the touch input; the cast gives null for any other
    // kind.
    EXPECT_NE(dynamic_cast<GameStageManager::StageInputTouch*>(stage->touchSensor->stageInput()), nullptr);
}

}  // namespace
