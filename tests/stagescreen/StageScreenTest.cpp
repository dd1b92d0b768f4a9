// The stage screen's logic: the floating score, the chain banner, the bucket area, the meters and
// the panels the states open.

#include "StageScreenFixture.h"

#include <algorithm>
#include <cmath>

#include "data/TableManager.h"
#include "data/UiTranslator.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "shell/stagescreen/BackgroundUiCanvas.h"
#include "shell/stagescreen/FxAddScore.h"
#include "shell/stagescreen/FxBackground.h"
#include "shell/stagescreen/GameStageUiCanvas.h"
#include "shell/stagescreen/PausePanel.h"
#include "shell/stagescreen/RowFlash.h"
#include "shell/stagescreen/ScoreListWindow.h"
#include "shell/stagescreen/StageNumberFormat.h"
#include "stage/BucketCap.h"
#include "stage/GameStageResourceManager.h"

namespace {

// The shipped texts in English while a test runs.
struct EnglishTexts {
    // The translator is handed a pointer to the text table inside this member, so the tables have
    // to outlive the time the source is set.
    TableManager tables;
    EnglishTexts() {
        tables.LoadTables();
        UiTranslator::SetSource({&tables.TextTbl(), [] { return 1; }, [] { return 1; }});
    }
    // A destructor's body runs before its members are destroyed, so the translator lets go of the
    // table while it still exists, and later tests start without this source.
    ~EnglishTexts() { UiTranslator::SetSource({}); }
};

// One floating score and what it should show. The x and text fields are compared when shown is
// true, so the case without a multiplier fills them with 0 and an empty string.
struct FxCase {
    int score;
    float xScore;
    bool shown;
    float x;
    const char* text;
};
class FloatingScoreTest : public StageScreenTest, public ::testing::WithParamInterface<FxCase> {};

TEST_P(FloatingScoreTest, MultiplierTextAndPlace) {
    StartPlay();
    const FxCase& c = GetParam();
    Ui()->ShowFxAddScore(Row(3, c.score, c.xScore, -1.3f));
    FxAddScore* fx = nullptr;
    // The canvas hands back no pointer to the number it makes, so it is looked up among the
    // canvas's children by component; with several present, the last child would win.
    for (engine::GameObject* child : Ui()->gameObject().Children()) {
        if (auto* f = child->GetComponent<FxAddScore>()) fx = f;
    }
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->scoreText_->text, std::to_string(c.score));
    EXPECT_EQ(fx->scoreText_->color, stage->resourceManager->GetTorusColor(3));
    // The row's height arrives in world units and the number is placed in canvas units, 100 to
    // one: -1.3 becomes -130.
    EXPECT_NEAR(fx->transform().LocalPosition().y, -130.0f, 1e-3f);
    EXPECT_EQ(fx->xScoreText_->gameObject().activeSelf(), c.shown);
    if (c.shown) {
        EXPECT_EQ(fx->xScoreText_->text, c.text);
        EXPECT_EQ(fx->xScoreText_->transform().LocalPosition().x, c.x);
    }
}
// The multiplier moves right by 10 for each further digit of the score, to clear the wider number:
// two digits give 50, three 60, four 70 and five 80. The pairs 99 and 100, 9999 and 10000 sit on
// both sides of a digit boundary. A multiplier of 1.0 changes nothing and stays hidden.
INSTANTIATE_TEST_SUITE_P(Scores, FloatingScoreTest,
                         ::testing::Values(FxCase{50, 1.0f, false, 0, ""}, FxCase{99, 1.5f, true, 50, "X1.5"},
                                           FxCase{100, 1.1f, true, 60, "X1.1"},
                                           FxCase{9999, 2.0f, true, 70, "X2.0"},
                                           FxCase{10000, 5.0f, true, 80, "X5.0"}));

// WCAG's contrast ratio of two colours (1 to 21).
float Contrast(engine::Color a, engine::Color b) {
    // Relative luminance: each sRGB channel is made linear first, then weighted by how bright the
    // eye finds it. Alpha plays no part, so the ratio holds for opaque colours.
    auto lum = [](engine::Color c) {
        auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    const float x = lum(a), y = lum(b);
    // The brighter colour goes on top, so the order of the arguments doesn't matter. White on
    // black gives 1.05 / 0.05 = 21, and two equal colours give 1.
    return (std::max(x, y) + 0.05f) / (std::min(x, y) + 0.05f);
}

// A row's points rise over rings of the row's own colour (blue "101" over blue rings): the
// number's rim stands apart from that colour for every ring type.
TEST_F(StageScreenTest, AFloatingScoresRimStandsApartFromRingsOfItsColour) {
    StartPlay();
    for (int type = 0; type < 10; ++type) {
        Ui()->ShowFxAddScore(Row(type, 101, 1.0f, -1.3f));
        FxAddScore* fx = nullptr;
        for (engine::GameObject* child : Ui()->gameObject().Children())
            if (auto* f = child->GetComponent<FxAddScore>()) fx = f;
        ASSERT_NE(fx, nullptr);
        const engine::Color ring = stage->resourceManager->GetTorusColor(type);
        EXPECT_GE(fx->scoreText_->outlineWidth, 4.0f);
        // A ratio of 3 is WCAG's minimum for large text. It is measured between the rim and the
        // ring colour, since the digits themselves share that colour and would vanish without the
        // rim.
        EXPECT_GE(Contrast(fx->scoreText_->outlineColor, ring), 3.0f) << "ring type " << type;
        // The number is destroyed and a frame stepped before the next type's turn, so the search
        // above finds the new number and not this one.
        engine::GameObject::Destroy(&fx->gameObject());
        Frame();
    }
}

// A chain's second row: its points rise with the bonus under them as a number of its own, in
// another colour, and the two add up to what the score gained.
TEST_F(StageScreenTest, AChainRowShowsItsBonusUnderItsPointsAndTheyAddUpToTheScoreGained) {
    EnglishTexts texts;
    host.table.levelGroupList_.clear();
    // Three columns, one ring kind and 30 lines to the next level: the two rows cleared here are
    // too few to raise the level in the middle of the count.
    host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 30, 3, 8, 1, 1.0f, 1.0f, 10)});
    StartPlay();
    // Two rings of type 0 in all three columns make two full rows of one colour, so a single check
    // starts a chain of two.
    for (int i = 0; i < 3; ++i) Fill(i, {0, 0});
    // Taken before the check, so the difference at the end holds what the two rows and the bonus
    // brought.
    const int before = stage->stageData()->Score;
    stage->CheckHorizontalLineThenChangeState();
    // Each floating score as it was first seen: its object, its points and whether it had a bonus.
    std::vector<engine::GameObject*> seen;
    // The points are copied out at first sight because a floating score removes itself after a
    // moment, and the first may be gone by the time the second row clears.
    std::vector<int> points;
    FxAddScore* second = nullptr;
    // Stops at the second number, or after 200 frames when the chain never gets that far; the
    // assertion after the loop then fails instead of the test hanging.
    for (int f = 0; f < 200 && !second; ++f) {
        Frame();
        for (engine::GameObject* child : Ui()->gameObject().Children()) {
            auto* fx = child->GetComponent<FxAddScore>();
            if (!fx || std::find(seen.begin(), seen.end(), child) != seen.end()) continue;
            seen.push_back(child);
            // Reading the text back works because the points are written without commas; std::stoi
            // would stop at the comma and read "1,000" as 1.
            points.push_back(std::stoi(fx->scoreText_->text));
            if (seen.size() == 1) {
                EXPECT_FALSE(fx->bonusText_->gameObject().activeSelf()) << "the first row earns no bonus";
            }
            if (seen.size() == 2) second = fx;
        }
    }
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->bonusText_->gameObject().activeSelf());
    EXPECT_EQ(second->bonusText_->text, "Chain bonus +1,000");
    EXPECT_NE(second->bonusText_->color, second->scoreText_->color);
    EXPECT_LT(second->bonusText_->transform().LocalPosition().y,
              second->scoreText_->transform().LocalPosition().y)
        << "under the points";
    // The 1000 is the bonus read as text above. Summing what the player saw, not what the stage
    // computed, catches a bonus that is paid but not shown, or shown but also counted within the
    // row's points.
    const int shownSum = points[0] + points[1] + 1000;
    EXPECT_EQ(stage->stageData()->Score - before, shownSum);
}

TEST_F(StageScreenTest, AChainBonusWhoseRowNumberIsGoneRisesAlone) {
    EnglishTexts texts;
    StartPlay();
    // No floating score has been shown in this test, so the bonus has no number to join and gets
    // one of its own with the points switched off.
    Ui()->ShowChainBonus(10000, -1.3f);
    FxAddScore* fx = nullptr;
    for (engine::GameObject* child : Ui()->gameObject().Children()) {
        if (auto* f = child->GetComponent<FxAddScore>()) fx = f;
    }
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->bonusText_->gameObject().activeSelf());
    EXPECT_EQ(fx->bonusText_->text, "Chain bonus +10,000");
    EXPECT_FALSE(fx->scoreText_->gameObject().activeSelf());
}

TEST_F(StageScreenTest, FloatingScoreRemovesItself) {
    StartPlay();
    Ui()->ShowFxAddScore(Row(0, 50, 1.0f, 0.0f));
    // Counted with the new number already among the children, so its removal shows as one child
    // fewer.
    const size_t children = Ui()->gameObject().ChildCount();
    RunFor(1.1);
    EXPECT_EQ(Ui()->gameObject().ChildCount(), children - 1);
}

TEST_F(StageScreenTest, ChainBannerBlinksThreeTimesOverTwoAndAQuarterSeconds) {
    StartPlay();
    GameStageUiCanvas* ui = Ui();
    // A single row is no chain and leaves the banner hidden.
    ui->RemoveMultiLine(1);
    EXPECT_FALSE(BannerShown());
    ui->RemoveMultiLine(3);
    EXPECT_EQ(BannerText(), "TRIPLE");
    // Three showings begin with the banner already visible, which leaves five changes: hide, show,
    // hide, show, hide. With even blinks of 0.5 s shown and 0.25 s hidden they fall at 0.5, 0.75,
    // 1.25, 1.5 and 2.0 s.
    int toggles = 0;
    bool was = BannerShown();
    EXPECT_TRUE(was);
    const double start = engine::Time::GameTime();
    double lastChange = start;
    // Watching runs to 3 s, well past the end of the blink at 2.25 s, so a fourth showing would be
    // counted too.
    while (engine::Time::GameTime() < start + 3.0) {
        Frame();
        if (BannerShown() != was) {
            was = !was;
            ++toggles;
            // The change is noticed after the frame that made it, so the time is exact only to a
            // frame; the tolerance of 0.02 s below allows for that.
            lastChange = engine::Time::GameTime();
        }
    }
    EXPECT_EQ(toggles, 5) << "shown, hidden, three times";
    EXPECT_FALSE(was);
    EXPECT_NEAR(lastChange - start, 2.0, 0.02) << "the last hide; the blink ends 0.25 s later";
    // Seven rows share the word for four, so a chain longer than the words provide for still has a
    // banner.
    ui->RemoveMultiLine(7);
    EXPECT_EQ(BannerText(), "QUATER");
    ui->RemoveMultiLine(2);
    EXPECT_EQ(BannerText(), "DOUBLE");
}

// A board's column count and where its parts should stand. baseX and lines are in column widths
// and are multiplied by the width of 0.9 in the test.
struct AreaCase {
    int buckets;
    float baseX;
    std::vector<float> lines;
};
class BucketAreaTest : public StageScreenTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(BucketAreaTest, BaseAndBorderLines) {
    const AreaCase& c = GetParam();
    host.table.levelGroupList_.clear();
    host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, c.buckets, 9, 3)});
    StartPlay();
    BackgroundUiCanvas* bg = Bg();
    const float w = 0.9f;
    EXPECT_NEAR(bg->bucketBase_->transform().Position().x, c.baseX * w, 1e-4f);
    // The board's floor is at -1.5 and a ring is 0.4 high, so nine rings make 3.6 and the middle
    // of the base is at -1.5 + 1.8 = 0.3.
    EXPECT_NEAR(bg->bucketBase_->transform().Position().y, -1.5f + 0.4f * 9 * 0.5f, 1e-4f);
    // Sizes are in canvas units, 100 to a world unit: five columns give a width of 450, and nine
    // rings a height of 360.
    EXPECT_NEAR(bg->bucketBase_->rectTransform().Size().x, 100.0f * w * static_cast<float>(c.buckets), 1e-3f);
    EXPECT_NEAR(bg->bucketBase_->rectTransform().Size().y, 100.0f * 0.4f * 9.0f, 1e-3f);
    // The sizes have to match before the loop indexes both lists. A board has one border fewer
    // than it has columns, and none for a single column.
    ASSERT_EQ(bg->borderLineList().size(), c.lines.size());
    for (size_t i = 0; i < c.lines.size(); ++i) {
        EXPECT_NEAR(bg->borderLineList()[i]->transform().Position().x, c.lines[i] * w, 1e-4f) << i;
    }
    // The meters stand 0.15 outside the board's two sides. With five columns the left side is at
    // -2.25, which puts the combo meter at -2.4 and the level meter at 2.4.
    const float left = -static_cast<float>(c.buckets) * w / 2.0f;
    EXPECT_NEAR(bg->comboSlider_->transform().Position().x, left - 0.15f, 1e-4f);
    EXPECT_NEAR(bg->levelSlider_->transform().Position().x, left + w * c.buckets + 0.15f, 1e-4f);
    EXPECT_NEAR(bg->comboSlider_->transform().Position().y, 0.1f, 1e-4f);
}
// The order of the lines counts as well as their places: they go outward from the middle, right
// before left, so an even board ends on a right-hand line.
INSTANTIATE_TEST_SUITE_P(Boards, BucketAreaTest,
                         ::testing::Values(AreaCase{5, 0.0f, {0.5f, -0.5f, 1.5f, -1.5f}},
                                           AreaCase{4, 0.5f, {0.5f, -0.5f, 1.5f}}, AreaCase{1, 0.0f, {}}));

TEST_F(StageScreenTest, LevelChangesKeepExactlyTheBorderLinesOfTheBoard) {
    host.table.levelGroupList_.clear();
    // One line finishes a level here, and the three levels have the same four columns, so each
    // change lays out the same board again.
    host.SetLevels(LevelDifficulty::Easy,
                   {MakeLevel(1, 1, 4, 8, 3), MakeLevel(2, 1, 4, 8, 3), MakeLevel(3, 1, 4, 8, 3)});
    StartPlay();
    // Writing the line count directly stands in for clearing a row; the next frame notices it and
    // raises the level. Done twice, this leads from level 1 to 3.
    stage->stageData()->Lines = 1;
    Frame();
    stage->stageData()->Lines = 1;
    Frame();
    EXPECT_EQ(stage->stageData()->Level, 3);
    Frame();
    size_t lines = 0;
    // Counts the canvas's children by name rather than reading its list of lines, so lines left
    // behind by an earlier level are found even if the list has dropped them.
    for (engine::GameObject* child : Bg()->gameObject().Children()) {
        lines += child->name() == "BucketBorderLine" ? 1 : 0;
    }
    // Four columns have three borders. Lines kept from the earlier levels would make it six or
    // nine.
    EXPECT_EQ(lines, 3u);
    EXPECT_EQ(Bg()->levelSlider_->value(), 3.0f);
}

TEST_F(StageScreenTest, BackgroundShowsScoreComboAndBestScore) {
    host.bestScore = 1234567;
    StartPlay();
    EXPECT_EQ(Bg()->bestScore_->text, "1,234,567");
    stage->stageData()->AddScore(12345);
    // The meter stands one above the stored combo value, so 1.5 reads as 2.5.
    stage->comboScore().SetValue(1.5f);
    Frame();
    EXPECT_EQ(Bg()->score_->text, "12,345");
    EXPECT_NEAR(Bg()->comboSlider_->value(), 2.5f, 0.01f);
    EXPECT_FALSE(Bg()->levelText_->gameObject().activeSelf());
    EXPECT_FALSE(Bg()->playTime_->gameObject().activeSelf());
}

// A game past the best is the best: the number under the score follows it, so the continue and
// game-over windows open over the best as it now stands.
TEST_F(StageScreenTest, TheBestUnderTheScoreFollowsAGamePastIt) {
    host.bestScore = 1000;
    StartPlay();
    // 600 points stay under the best of 1,000 and leave it alone; the next 900 bring the score to
    // 1,500, which passes it.
    stage->stageData()->AddScore(600);
    Frame();
    EXPECT_EQ(Bg()->bestScore_->text, "1,000");
    stage->stageData()->AddScore(900);
    Frame();
    EXPECT_EQ(Bg()->bestScore_->text, "1,500");
    stage->ChangeState(StageState::SS_Continue);
    Frame();
    EXPECT_EQ(Bg()->bestScore_->text, "1,500") << "under the continue window";
}

// Gold rings caught in play count on the gold counter when their row goes (rising over a short
// moment), while the stored balance is paid only when the game ends, and the counter never shows
// that gold twice.
TEST_F(StageScreenTest, TheGoldCounterCountsGoldRingsCaughtInPlay) {
    host.table.levelGroupList_.clear();
    // A single ring kind and five columns, so one ring of type 0 in each column completes a row.
    host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, 5, 8, 1)});
    host.gold = 500;
    StartPlay();
    Frame();
    EXPECT_EQ(Bg()->goldText_->text, "500");
    for (int i = 0; i < 5; ++i) Fill(i, {0});
    B(1)->torusList().front()->SetIsGold(true);
    B(3)->torusList().front()->SetIsGold(true);
    stage->CheckHorizontalLineThenChangeState();
    // A row's gold is paid when the row goes, about half a second after the check, so 0.6 s is
    // enough for GainGold to be set.
    RunFor(0.6);
    const int gain = stage->stageData()->GainGold;
    // Two gold rings at 2 gold each.
    ASSERT_EQ(gain, 4);
    EXPECT_EQ(host.gold, 500) << "the balance is paid when the game ends";
    // Waits out the counter's rise with a little to spare, so the text has reached 500 + 4.
    RunFor(BackgroundUiCanvas::kGoldCountSeconds + 0.1);
    EXPECT_EQ(Bg()->goldText_->text, "504");
    stage->ChangeStateToEnd(StageNextStep::GameStageInit);
    Frame();
    Frame();
    EXPECT_EQ(host.gold, 504);
    // The balance has now taken in the 4 gold that the counter was already showing. Adding the
    // game's gain on top of the new balance would read 508.
    EXPECT_EQ(Bg()->goldText_->text, "504");
}

// The level-up moment: its sound and a banner with the new level over the board, for a short
// while in the stage's own time; play goes on under it (nothing of it takes a tap).
TEST_F(StageScreenTest, ALevelUpShowsItsBannerWhilePlayGoesOn) {
    EnglishTexts english;
    host.table.levelGroupList_.clear();
    host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 1, 4, 8, 3), MakeLevel(2, 5, 4, 8, 3)});
    StartPlay();
    engine::GameObject* banner = Ui()->levelUpBanner_;
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->activeSelf());
    stage->stageData()->Lines = 1;
    Frame();
    ASSERT_EQ(stage->stageData()->Level, 2);
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(Ui()->levelUpTitle_->text, "Level up!");
    EXPECT_EQ(Ui()->levelUpLevel_->text, "Level 2");
    int sounds = 0;
    for (const auto& e : host.effects) sounds += e.first == StageEffect::LevelUp ? 1 : 0;
    EXPECT_EQ(sounds, 1);
    // The argument takes in inactive children too. A graphic that accepts raycasts would swallow
    // taps meant for the columns beneath the banner.
    for (auto* g : banner->GetComponentsInChildren<engine::Graphic>(true))
        EXPECT_FALSE(g->raycastTarget) << g->gameObject().name();
    EXPECT_EQ(stage->State(), StageState::SS_Play);
    Fill(0, {1, 2});
    // The mover has to be at column 0 before the gesture, which then lifts that column's top ring
    // into it.
    B(0)->ShiftMover();
    B(0)->GestureDown();
    RunFor(0.1);
    EXPECT_EQ(stage->mover_->Count(), 1) << "a move under the banner is made";
    // With the 0.1 s already run, this stops 0.1 s before the banner's time is up; the next 0.2 s
    // carry it 0.1 s past. The pair pins the duration from both sides.
    RunFor(GameStageUiCanvas::kLevelUpSeconds - 0.2);
    EXPECT_TRUE(banner->activeSelf());
    RunFor(0.2);
    EXPECT_FALSE(banner->activeSelf());
}

TEST(StageNumberFormat, CommasByThrees) {
    EXPECT_EQ(FormatCommaNumber(0), "0");
    EXPECT_EQ(FormatCommaNumber(7), "7");
    EXPECT_EQ(FormatCommaNumber(1000), "1,000");
    EXPECT_EQ(FormatCommaNumber(-1234), "-1,234");
    EXPECT_EQ(FormatCommaNumber(1234567), "1,234,567");
    // The smallest int, written as a subtraction because 2147483648 doesn't fit an int literal.
    // Its positive counterpart doesn't fit an int either, so a formatter that simply negated its
    // argument would overflow here.
    EXPECT_EQ(FormatCommaNumber(-2147483647 - 1), "-2,147,483,648");
}

TEST_F(StageScreenTest, GatesOpenForTheColumnsInUse) {
    StartPlay();
    const BucketCap* cap = Ui()->bucketCap_;
    // The cap holds ten gates whatever the level; the board StartPlay sets up here uses three
    // columns, so the first three are open.
    ASSERT_EQ(cap->torusGateList_.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(cap->torusGateList_[static_cast<size_t>(i)]->sprite.name, i < 3 ? "gateOn" : "gateOff")
            << i;
}

// Window links that record what the front canvas asked of the windows.
class RecordingWindows : public StageWindowLinks {
  public:
    // Show and hide calls in the order they came, as a name with + for show and - for hide. Calls
    // that set up a window or its state are left out, so a test can compare the whole list.
    std::vector<std::string> calls;
    // continues and best start at -1, so a 0 passed by the canvas can be told from a call that
    // never came.
    int continues = -1, price = 0, best = -1;
    int shopInits = 0;

    void ContinueWindowShowHide(bool show) override { Shown("continue", show); }
    void ContinueWindowInit(int count, int p, int b, int, const std::string&, int) override {
        continues = count;
        price = p;
        best = b;
    }
    void ContinueWindowSetState(BaseState*) override {}
    void GameoverWindowShowHide(bool show) override { Shown("gameover", show); }
    void GameoverWindowInit(int, int, const std::string&, int) override {}
    void GameoverWindowSetState(BaseState*) override {}
    void RatingWindowShowHide(bool show) override { Shown("rating", show); }
    void ShopItemGroupShowHide(bool show) override { Shown("shop", show); }
    void ShopItemGroupInit() override { ++shopInits; }
    void RewardWindowShowHide(bool show) override { Shown("reward", show); }
    void RegisterRewardHandler() override {}
    void OptionWindowShowHide(bool show) override { Shown("option", show); }
    void LanguageWindowShowHide(bool show) override { Shown("language", show); }
    void LanguageWindowSetTranslatorManager() override {}

  private:
    void Shown(const char* name, bool show) { calls.push_back(std::string(name) + (show ? "+" : "-")); }
};

TEST_F(StageScreenTest, PanelsHideInOrderAndTheContinuePanelGetsItsNumbers) {
    RecordingWindows w;
    Load();
    // The recorder goes in after loading but before the first frame, because that frame is when
    // the canvas hides its panels.
    Ui()->windows_ = &w;
    host.bestScore = 900;
    Frame();
    EXPECT_EQ(w.calls, (std::vector<std::string>{"continue-", "gameover-", "rating-", "shop-", "reward-",
                                                 "option-", "language-"}));
    EXPECT_FALSE(Ui()->goldUiGroup_->activeSelf());
    // Drops the hide calls of the first frame, so the next comparison sees what ShowContinuePanel
    // does by itself.
    w.calls.clear();
    Ui()->ShowContinuePanel(stage->Summary());
    EXPECT_EQ(w.calls, (std::vector<std::string>{"continue+"}));
    EXPECT_EQ(w.price, 200);
    EXPECT_EQ(w.continues, 0);
    EXPECT_EQ(w.best, 900);
}

}  // namespace

namespace {

TEST(FxBackground, MeteorsKeepTheirDistance) {
    FxBackground fx;
    EXPECT_FALSE(fx.CheckShow(20.0f)) << "never within 30 s";
    // The wait has to be longer than 30 s; exactly 30 is still too early.
    EXPECT_FALSE(fx.CheckShow(30.0f));
    EXPECT_TRUE(fx.CheckShow(60.5f)) << "always after a minute";
    EXPECT_EQ(fx.prevShowTime_, 60.5f);
    // The time is measured from the last meteor, not from the start: 89 - 60.5 = 28.5 s, which is
    // too soon again.
    EXPECT_FALSE(fx.CheckShow(89.0f));
    int shown = 0;
    FxBackground between;
    for (int i = 0; i < 200; ++i) {
        // A shown meteor moves this time to 45, and the next check would then see no time passed.
        // Resetting it makes each round an independent draw at 45 s.
        between.prevShowTime_ = 0.0f;
        shown += between.CheckShow(45.0f) ? 1 : 0;
    }
    // The draw is random, so the test asks merely that both outcomes turn up in 200 rounds and
    // leaves the odds open.
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 200) << "between 30 and 60 s it is a draw";
}

// Each piece of the screen stands once, where the stage and the front canvas reach it: the windows
// and their links on the window canvas the front canvas holds, one meteor in the sky, and the
// effects' templates making the pieces the game shows.
TEST_F(StageScreenTest, EachPieceOfTheScreenIsBuiltOnceWhereItIsReached) {
    StartPlay();
    GameStageUiCanvas* ui = Ui();
    engine::GameObject* windows = ui->windowCanvas_;
    ASSERT_NE(windows, nullptr);
    EXPECT_NE(windows->GetComponent<engine::Canvas>(), nullptr);
    // The links are held through an interface that isn't a component itself, so a cross-cast
    // reaches the component side and with it the object it sits on.
    auto* links = dynamic_cast<engine::Component*>(ui->windows_);
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(&links->gameObject(), windows);

    // Inactive objects are included, because the windows start closed and a second, hidden copy
    // would otherwise go unnoticed.
    const std::vector<ScoreListWindow*> lists = engine::FindObjectsOfType<ScoreListWindow>(true);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_TRUE(lists[0]->gameObject().IsChildOf(windows));
    const std::vector<PausePanel*> pauses = engine::FindObjectsOfType<PausePanel>(true);
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(ui->pausePanel_, pauses[0]->WindowRoot());
    EXPECT_TRUE(ui->pausePanel_->IsChildOf(windows));
    EXPECT_EQ(pauses[0]->scoreListWindow_, lists[0]);
    // The windows belong to the window canvas; a copy directly on the front canvas would be a
    // second one.
    EXPECT_EQ(ui->gameObject().Find("PausePanel"), nullptr);
    EXPECT_EQ(ui->gameObject().Find("ScoreListWindow"), nullptr);

    const std::vector<FxBackground*> skies = engine::FindObjectsOfType<FxBackground>(true);
    ASSERT_EQ(skies.size(), 1u);
    ASSERT_EQ(skies[0]->gameObject().ChildCount(), 1u);
    EXPECT_EQ(skies[0]->meteorBase_, skies[0]->gameObject().GetChild(0));
    ASSERT_NE(skies[0]->meteor_, nullptr);
    EXPECT_TRUE(skies[0]->meteor_->gameObject().IsChildOf(skies[0]->meteorBase_));

    // The banner's text only switches; its glowing face shows.
    EXPECT_NE(ui->removeMultiLine_->gameObject().Find("Face"), nullptr);
    EXPECT_EQ(ui->removeMultiLine_->color.a, 0.0f);
    // The floating score's numbers sit in the body its animation pops and lifts.
    engine::GameObject* score = ui->fxAddScorePref_.Instantiate(&ui->gameObject());
    ASSERT_NE(score, nullptr);
    auto* fx = score->GetComponent<FxAddScore>();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(&fx->scoreText_->gameObject(), score->Find("Body/Score"));
    EXPECT_EQ(&fx->xScoreText_->gameObject(), score->Find("Body/XScore"));
    // The row flash's animation drives its band and its core.
    engine::GameObject* flash = stage->fxRemoveLinePrefNew_.Instantiate(nullptr);
    ASSERT_NE(flash, nullptr);
    auto* row = flash->GetComponent<RowFlash>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->lightning_, flash->Find("Lightning"));
    EXPECT_NE(flash->Find("Core"), nullptr);
    ASSERT_NE(row->centerAni_, nullptr);
    // The animator sits on the flash's root, from where both the band and the core can be reached
    // as children.
    EXPECT_EQ(&row->centerAni_->gameObject(), flash);
}

TEST_F(StageScreenTest, ScoreListWindowShowsTheGamesScoreLog) {
    EnglishTexts texts;
    StartPlay();
    auto* window = engine::FindObjectOfType<ScoreListWindow>(true);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->gameObject().activeSelf());
    // A continue offer after 1:05 of play at 12,300 points and 14 lines.
    stage->stageData()->AddScore(12300);
    stage->stageData()->AddLines(14);
    stage->stageData()->AddPlayTime(65.4f);
    // Writes the current totals as a new row. The log already holds the game's opening row of
    // zeros, so the window lists two.
    stage->stageData()->AddScoreLog();
    window->Init();
    EXPECT_TRUE(window->gameObject().activeSelf());
    EXPECT_EQ(window->headings_[0]->text, "#");
    EXPECT_EQ(window->headings_[1]->text, "Time");
    EXPECT_EQ(window->headings_[2]->text, "Score");
    EXPECT_EQ(window->headings_[3]->text, "Lines");
    EXPECT_EQ(window->columns_[0]->text, "1\n2");
    EXPECT_EQ(window->columns_[1]->text, "0:00\n1:05");
    EXPECT_EQ(window->columns_[2]->text, "0\n12,300");
    EXPECT_EQ(window->columns_[3]->text, "0\n14");
    // The rows of every column stand on the same lines.
    for (int c = 1; c < 4; ++c) {
        // A column is one text with a line break between rows, so the rows line up across the
        // columns only if the font size and height are the same.
        EXPECT_EQ(window->columns_[c]->fontSize, window->columns_[0]->fontSize);
        EXPECT_EQ(window->columns_[c]->transform().LocalPosition().y,
                  window->columns_[0]->transform().LocalPosition().y);
    }
    window->OnCloseButtonClick();
    EXPECT_FALSE(window->gameObject().activeSelf());
}

TEST_F(StageScreenTest, ALongScoreLogShowsItsNewestRows) {
    StartPlay();
    auto* window = engine::FindObjectOfType<ScoreListWindow>(true);
    ASSERT_NE(window, nullptr);
    // With the opening row the log comes to kRowsShown + 4 entries. The window keeps the last
    // kRowsShown of them, so the numbering runs from 5 to kRowsShown + 4.
    for (int i = 0; i < ScoreListWindow::kRowsShown + 3; ++i) {
        stage->stageData()->AddScore(100);
        stage->stageData()->AddScoreLog();
    }
    window->Init();
    const std::string& numbers = window->columns_[0]->text;
    // Line breaks stand between rows, one fewer than there are rows.
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), '\n'), ScoreListWindow::kRowsShown - 1);
    EXPECT_EQ(numbers.substr(numbers.rfind('\n') + 1), std::to_string(ScoreListWindow::kRowsShown + 4));
    EXPECT_EQ(numbers.substr(0, numbers.find('\n')), "5");
}

TEST(StageNumberFormat, PlayTimesReadAsAClock) {
    EXPECT_EQ(FormatPlayClock(0.0f), "0:00");
    // Part seconds are cut off, not rounded, so a time is shown once it has fully passed.
    EXPECT_EQ(FormatPlayClock(7.9f), "0:07");
    EXPECT_EQ(FormatPlayClock(65.4f), "1:05");
    EXPECT_EQ(FormatPlayClock(754.0f), "12:34");
    EXPECT_EQ(FormatPlayClock(3600.0f), "1:00:00");
    // 3725 s is 3600 + 2 * 60 + 5. Minutes get a leading zero once there is an hour before them,
    // but not in "1:05".
    EXPECT_EQ(FormatPlayClock(3725.0f), "1:02:05");
    EXPECT_EQ(FormatPlayClock(-3.0f), "0:00");
    // Converting NaN to an integer is undefined in C++, so it has to be caught before the division
    // into minutes and seconds; like a negative time, it reads as zero.
    EXPECT_EQ(FormatPlayClock(std::nanf("")), "0:00");
}

}  // namespace
