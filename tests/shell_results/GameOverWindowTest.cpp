// The game-over window: the count-up of score and gold, the record animation it picks, and when it
// asks for a rating.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"
#include "shell/windows/GameOverWindow.h"

namespace {

// The window is assembled by hand from bare labels, an animator with two one-second clips and a
// callback that counts rating prompts, then driven by stepping the runtime's clock. Init starts
// the count-up: the score rises in ten steps, the gold follows, and the record animation and
// rating prompt are checked once it is over. Run steps the clock and collects the texts shown.
// Bests, game count and rating state are set on the quest manager and player before Init, which
// reads them through the links made in SetUp.
class GameOverWindowTest : public ::testing::Test {
  protected:
    engine::Runtime rt;
    Player player;
    QuestManager quests;
    GameOverWindow* window = nullptr;
    int ratingShown = 0;

    void SetUp() override {
        quests.SetPlayer(&player);
        rt.Scenes().Register(0, "Test", [](engine::Scene&) {});
        rt.Scenes().LoadScene(0);
        // A step of no length lets the scene load take effect without moving the clock, so the
        // window is created in a loaded scene.
        rt.Step(0.0);
        engine::GameObject* root = engine::GameObject::Create("GameOverWindow");
        window = root->AddComponent<GameOverWindow>();
        window->player_ = &player;
        window->questManager_ = &quests;
        window->currentScore_ = Label(root, "Score");
        window->scoreFx_ = Label(root, "ScoreFx");
        window->bestScore_ = Label(root, "BestScore");
        window->gainGold_ = Label(root, "GainGold");
        window->elapseTime_ = Label(root, "ElapseTime");
        window->level_ = Label(root, "Level");
        auto* anim = root->AddComponent<engine::Animator>();
        // With autoplay off the current state stays empty until the window plays one, which is
        // what the cases without a record check.
        anim->playOnStart = false;
        anim->AddClip(std::make_shared<engine::AnimationClip>("record", 1.0f));
        anim->AddClip(std::make_shared<engine::AnimationClip>("toprecord", 1.0f));
        anim->AddState(GameOverWindow::kRecordState, "record");
        anim->AddState(GameOverWindow::kTopRecordState, "toprecord");
        window->scoreAnim_ = anim;
        // Only requests to show the prompt are counted; a call that hides it adds nothing.
        window->ratingWindow_ = [this](bool show) { ratingShown += show ? 1 : 0; };
    }

    static engine::Text* Label(engine::GameObject* parent, const char* name) {
        return engine::GameObject::Create(name, parent)->AddComponent<engine::Text>();
    }

    // The texts the score and gold labels show at each 0.05 s step until the count-up ends.
    std::vector<std::string> Run(std::vector<std::string>* gold = nullptr) {
        // The first entry is taken before any time passes, so entry i is the text after i steps
        // and the first counting step is already visible at entry 0.
        std::vector<std::string> shown{window->currentScore_->text};
        if (gold)
            gold->push_back(window->gainGold_->gameObject().activeSelf() ? window->gainGold_->text : "-");
        // The limit of 40 steps, 2 s, keeps a count-up that never finishes from hanging the test.
        for (int i = 0; i < 40 && window->Counting(); ++i) {
            rt.Step(GameOverWindow::kCountStep_sec);
            shown.push_back(window->currentScore_->text);
            if (gold)
                gold->push_back(window->gainGold_->gameObject().activeSelf() ? window->gainGold_->text : "-");
        }
        return shown;
    }
};

TEST_F(GameOverWindowTest, ScoreCountsUpInTenStepsAtFiftyMillisecondsThenShowsTheExactValue) {
    // A step is 1234 / 10 = 123 in whole numbers, so ten steps reach 1,230 and an eleventh entry
    // corrects it to the exact 1,234.
    window->Init(1234, 0, "12.00", 3);
    const std::vector<std::string> shown = Run();
    const std::vector<std::string> expected{"123", "246", "369",   "492",   "615",  "738",
                                            "861", "984", "1,107", "1,230", "1,234"};
    EXPECT_EQ(shown, expected);
    // No gold this game reads "0", not an empty row.
    EXPECT_TRUE(window->gainGold_->gameObject().activeSelf());
    EXPECT_EQ(window->gainGold_->text, "0");
    // The time and level are passed to Init, yet their rows stay hidden.
    EXPECT_FALSE(window->elapseTime_->gameObject().activeSelf());
    EXPECT_FALSE(window->level_->gameObject().activeSelf());
}

struct CountCase {
    int score;
    int gold;
    // Two entries: the tenth step, then the exact score. For 12345 the step is 1234, giving 12,340
    // and then 12,345. For 7 the step is 0, so the label reads 0 until the exact value appears.
    std::vector<std::string> scoreTexts;  // after the last score step
    // Unlike the score, gold moves by at least 1 a step: 3 counts 1, 2, 3 and then shows the exact
    // 3 once more. 25 moves by 2 up to 20 and then jumps to 25. No gold gives a single 0.
    std::vector<std::string> goldTexts;   // from the first gold step
};
class CountUpTest : public GameOverWindowTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountUpTest, GoldFollowsTheScoreAtOnce) {
    const CountCase& c = GetParam();
    window->Init(c.score, c.gold, "", 1);
    std::vector<std::string> gold;
    const std::vector<std::string> shown = Run(&gold);
    // Ten score steps take 0.5 s; the exact score shows in the frame of the first gold step.
    ASSERT_GE(shown.size(), 11u);
    EXPECT_EQ(shown[9], c.scoreTexts[0]);
    EXPECT_EQ(shown[10], c.scoreTexts[1]);
    // The gold texts are collected in the same passes as the score texts, so the size check above
    // also covers starting at entry 10.
    const std::vector<std::string> goldFromStep(gold.begin() + 10, gold.end());
    EXPECT_EQ(goldFromStep, c.goldTexts);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, CountUpTest,
    ::testing::Values(
        CountCase{7, 0, {"0", "7"}, {"0"}}, CountCase{12345, 0, {"12,340", "12,345"}, {"0"}},
        CountCase{100, 3, {"100", "100"}, {"1", "2", "3", "3"}},
        CountCase{50, 25, {"50", "50"}, {"2", "4", "6", "8", "10", "12", "14", "16", "18", "20", "25"}}));

TEST_F(GameOverWindowTest, BestScoreShowsTheLargerOfTheStoredBestAndThisGame) {
    quests.scoreHighEasy_ = 500;
    // 300 stays below the stored 500, so the stored best is shown; 1500 exceeds it and is shown
    // even though nothing has stored it yet.
    window->Init(300, 0, "", 1);
    EXPECT_EQ(window->bestScore_->text, "500");
    window->Init(1500, 0, "", 1);
    EXPECT_EQ(window->bestScore_->text, "1,500");
}

// Reaching a best is enough to count as beating it: with 1000 and 5000 stored, 999 is no record,
// 1000 is one, and 5000 equals the overall best, whose state takes precedence over the plain one.
struct RecordCase {
    int bestEasy;
    int bestAll;
    int score;
    const char* state;  // "" = no record
};
class RecordTest : public GameOverWindowTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordTest, PlaysTheRecordStateOfTheBestBeaten) {
    const RecordCase& c = GetParam();
    quests.scoreHighEasy_ = c.bestEasy;
    quests.scoreHigh_ = c.bestAll;
    window->Init(c.score, 0, "", 1);
    EXPECT_EQ(window->animStateNameList(),
              (std::vector<std::string>{GameOverWindow::kRecordState, GameOverWindow::kTopRecordState}));
    // The state is read only after the count-up has ended.
    Run();
    // The state is a C string, so it is wrapped to test its contents and not its address.
    if (std::string(c.state).empty()) {
        EXPECT_FALSE(window->scoreFx_->gameObject().activeSelf());
        EXPECT_EQ(window->scoreAnim_->CurrentState(), "");
    } else {
        EXPECT_TRUE(window->scoreFx_->gameObject().activeSelf());
        EXPECT_EQ(window->scoreAnim_->CurrentState(), c.state);
    }
}
INSTANTIATE_TEST_SUITE_P(Cases, RecordTest,
                         ::testing::Values(RecordCase{1000, 5000, 999, ""},
                                           RecordCase{1000, 5000, 1000, GameOverWindow::kRecordState},
                                           RecordCase{1000, 5000, 4000, GameOverWindow::kRecordState},
                                           RecordCase{1000, 5000, 5000, GameOverWindow::kTopRecordState},
                                           RecordCase{0, 0, 10, GameOverWindow::kTopRecordState},
                                           // No stars and no "All-time best!" for a game of no points.
                                           RecordCase{0, 0, 0, ""}));

TEST_F(GameOverWindowTest, AsksForARatingAfterARecordOnceEnoughGamesWerePlayed) {
    quests.scoreHighEasy_ = 100;
    quests.gameCount_ = 10;
    window->Init(50, 0, "", 1);  // no record
    Run();
    EXPECT_EQ(ratingShown, 0);
    // Only the score differs from the first game: 150 passes the stored 100 where 50 did not, so
    // the record is what brings up the prompt.
    window->Init(150, 0, "", 1);
    Run();
    EXPECT_EQ(ratingShown, 1);
}

TEST_F(GameOverWindowTest, NoRatingPromptBeforeTenGamesOrOnceRated) {
    quests.gameCount_ = 3;
    // No best is stored, so 150 is a record in both games here. First the count of 3 holds the
    // prompt back, then with 10 games played the rating already given does.
    window->Init(150, 0, "", 1);
    Run();
    EXPECT_EQ(ratingShown, 0);
    quests.gameCount_ = 10;
    player.ratingManager_.Rating();
    window->Init(150, 0, "", 1);
    Run();
    EXPECT_EQ(ratingShown, 0);
}

TEST_F(GameOverWindowTest, HidingTheWindowStopsTheCountUp) {
    window->Init(1000, 50, "", 1);
    // 0.1 s falls well within the 0.5 s the score needs, so the window is hidden while it is still
    // counting.
    rt.Step(0.1);
    window->WindowShowHide(false);
    EXPECT_FALSE(window->IsActive());
    rt.Step(1.0);
    EXPECT_FALSE(window->Counting());
}

}  // namespace
