// The stage screen as the player meets it: the keys move rings through the same gestures as the
// pointer, Escape pauses and resumes, an overflow opens the continue window and then the
// game-over window, whose share key writes the result card; and headless screenshots of the stage
// in play, the continue offer and the game-over window in English and in Korean.

#include <filesystem>
#include <string>

#include "ScreenShots.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "kestrel/api/PromotionTool.h"
#include "rewards/FirebaseConfig.h"
#include "shell/stagescreen/GameStageUiCanvas.h"
#include "shell/stagescreen/PausePanel.h"
#include "shell/stagescreen/RowFlash.h"
#include "shell/stagescreen/ScoreListWindow.h"
#include "shell/stagescreen/StageNumberFormat.h"
#include "shell/windows/ContinueWindow.h"
#include "shell/windows/GameOverWindow.h"
#include "shell/windows/OptionWindow.h"
#include "shell/windows/ShareScreen.h"
#include "shell/windows/ShopItemGroup.h"
#include "stage/Bucket.h"
#include "stage/Mover.h"
#include "stage/StageKeyboard.h"
#include "stage/Torus.h"
#include "stagescreen/StageScreenFixture.h"
#include "support/TempDir.h"

namespace {

class StageLookTest : public StageScreenTest {
  protected:
    StageKeyboard* Keys() const { return engine::FindObjectOfType<StageKeyboard>(); }
    PausePanel* Pause() const { return engine::FindObjectOfType<PausePanel>(true); }
    ContinueWindow* Continue() const { return engine::FindObjectOfType<ContinueWindow>(true); }
    GameOverWindow* GameOver() const { return engine::FindObjectOfType<GameOverWindow>(true); }
    void WaitAligned() {
        for (int i = 0; i < 20; ++i) Frame();
    }
};

TEST_F(StageLookTest, ArrowKeysMoveTheMoverColumnByColumnInScreenOrder) {
    StartPlay();
    StageKeyboard* keys = Keys();
    ASSERT_NE(keys, nullptr);
    const int start = keys->MoverColumn();
    const float x0 = stage->mover_->transform().LocalPosition().x;
    keys->OnRightKey();
    const float x1 = stage->mover_->transform().LocalPosition().x;
    EXPECT_GT(x1, x0);
    keys->OnLeftKey();
    EXPECT_EQ(keys->MoverColumn(), start);
    keys->OnLeftKey();
    EXPECT_LT(stage->mover_->transform().LocalPosition().x, x0);
    // At the left end a further Left changes nothing.
    const float left = stage->mover_->transform().LocalPosition().x;
    keys->OnLeftKey();
    EXPECT_EQ(stage->mover_->transform().LocalPosition().x, left);
}

TEST_F(StageLookTest, DownPullsTheBottomRingIntoTheMoverAndUpPushesItBack) {
    StartPlay();
    StageKeyboard* keys = Keys();
    const int column = keys->MoverColumn();
    Fill(column, {0});
    const int inBucket = B(column)->Count();
    keys->OnDownKey();
    EXPECT_EQ(stage->mover_->Count(), 1);
    EXPECT_EQ(B(column)->Count(), inBucket - 1);
    WaitAligned();
    keys->OnUpKey();
    EXPECT_EQ(stage->mover_->Count(), 0);
    EXPECT_EQ(B(column)->Count(), inBucket);
}

TEST_F(StageLookTest, EscapePausesTheGameAndResumesIt) {
    StartPlay();
    StageKeyboard* keys = Keys();
    keys->OnBackKey();
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_Option);
    EXPECT_TRUE(Pause()->WindowRoot()->activeSelf());
    // The arrow keys do nothing while the game stands still.
    const float x = stage->mover_->transform().LocalPosition().x;
    keys->OnRightKey();
    EXPECT_EQ(stage->mover_->transform().LocalPosition().x, x);
    keys->OnBackKey();
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_Play);
    EXPECT_FALSE(Pause()->WindowRoot()->activeSelf());
}

TEST_F(StageLookTest, EscapeClosesTheOptionWindowBeforeItResumes) {
    StartPlay();
    Keys()->OnBackKey();
    Frame();
    Pause()->OnOptionButtonClick();
    OptionWindow* option = engine::FindObjectOfType<OptionWindow>(true);
    ASSERT_NE(option, nullptr);
    EXPECT_TRUE(option->IsActive());
    Keys()->OnBackKey();
    Frame();
    EXPECT_FALSE(option->IsActive());
    EXPECT_EQ(stage->State(), StageState::SS_Option);
    Keys()->OnBackKey();
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_Play);
}

TEST_F(StageLookTest, TheEscapeKeyReachesTheStageThroughTheBackKeyStack) {
    StartPlay();
    engine::Input::InjectKeyTap(engine::Key::Back);
    Frames(3);
    EXPECT_EQ(stage->State(), StageState::SS_Option);
}

class StageWindowsTest : public StageLookTest {
  protected:
    void SetUp() override {
        engine::Random::Seed(3);
        host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, 3, 2, 1), MakeLevel(2, 10, 3, 2, 1)});
    }
    void PlayToContinue() {
        StartPlay();
        Fill(0, {5, 6});
        for (int i = 0; i < 2000 && stage->State() != StageState::SS_Continue; ++i) Frame();
        ASSERT_EQ(stage->State(), StageState::SS_Continue);
        Frame();
    }
};

TEST_F(StageWindowsTest, AnOverflowOffersTheContinueAndDecliningShowsTheGameOverWindow) {
    host.bestScore = 4200;
    PlayToContinue();
    ContinueWindow* cw = Continue();
    ASSERT_NE(cw, nullptr);
    EXPECT_TRUE(cw->IsActive());
    EXPECT_EQ(cw->cost_->text, "200");
    EXPECT_EQ(cw->bestScore_->text, "4,200");
    EXPECT_NE(cw->ssContinue, nullptr);
    Keys()->OnBackKey();  // Escape declines
    Frames(2);
    EXPECT_EQ(stage->State(), StageState::SS_GameOver);
    EXPECT_FALSE(cw->IsActive());
    GameOverWindow* gw = GameOver();
    ASSERT_NE(gw, nullptr);
    EXPECT_TRUE(gw->IsActive());
    EXPECT_TRUE(stage->shareScreen_->activeSelf());
    gw->OnMainMenuButtonClick();
    Frames(2);
    EXPECT_EQ(host.mainMenuLoads, 1);
}

TEST_F(StageWindowsTest, PayingTheContinueGoesOnWithAFreshBoard) {
    host.gold = 500;
    PlayToContinue();
    Continue()->OnContinueButtonClick();
    Frames(3);
    EXPECT_EQ(host.gold, 300);
    EXPECT_EQ(stage->State(), StageState::SS_Play);
    EXPECT_FALSE(Continue()->IsActive());
}

TEST_F(StageWindowsTest, NewGameGoesThroughTheItemSelectionAndReadyStartsIt) {
    PlayToContinue();
    Continue()->OnCloseButtonClick();
    Frames(2);
    GameOver()->OnNewButtonClick();
    Frames(3);
    ShopItemGroup* shop = engine::FindObjectOfType<ShopItemGroup>(true);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->IsActive());
    EXPECT_EQ(stage->State(), StageState::SS_End);
    engine::GameObject* ready = shop->gameObject().Find("ReadyButton");
    ASSERT_NE(ready, nullptr);
    ready->GetComponent<engine::Button>()->Press();
    Frames(4);
    EXPECT_EQ(stage->State(), StageState::SS_Play);
    EXPECT_FALSE(shop->IsActive());
    EXPECT_FALSE(GameOver()->IsActive());
    EXPECT_EQ(host.questChecks, 1);
}

// ---- Pictures ---------------------------------------------------------------------------------

struct Lang {
    int code;
    const char* tag;
};

class StageScreensTest : public StageWindowsTest, public ::testing::WithParamInterface<Lang> {
  protected:
    ScreenShots screens;
    testsupport::TempDir data;

    void SetUp() override {
        StageWindowsTest::SetUp();
        screens.Start(rt);
        screens.language = GetParam().code;
        engine::Paths::SetDataDir(data.Path());
        screens.OpenDisplay();
    }
    void TearDown() override {
        screens.Stop();
        engine::Paths::SetDataDir("");
    }
    std::string Name(const char* what) const { return std::string(what) + "_" + GetParam().tag; }
};

TEST_P(StageScreensTest, StageInPlayWithBannerAndFloatingScore) {
    host.table.levelGroupList_.clear();
    host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, 5, 8, 4), MakeLevel(2, 10, 5, 8, 4)});
    host.bestScore = 15300;
    StartPlay();
    Fill(0, {0, 1, 2, 3});
    Fill(1, {1, 1, 3});
    Fill(2, {2, 0, 0, 1, 2});
    Fill(3, {3, 2});
    Fill(4, {0, 3, 1});
    stage->uiCanvas->RemoveMultiLine(2);
    stage->uiCanvas->ShowFxAddScore(Row(2, 240, 1.5f, -1.4f));
    stage->uiCanvas->ShowChainBonus(1000, -1.4f);
    if (engine::GameObject* flash = stage->fxRemoveLinePrefNew_.Instantiate(nullptr)) {
        flash->transform().SetPosition({0.0f, -1.5f, -3.0f});
        if (auto* fx = flash->GetComponent<RowFlash>()) {
            fx->Init();
            fx->Play();
        }
    }
    Frames(10);
    screens.Shot(Name("stage_play"));
}

// Screen rectangles, y down from the top, in pixels of the 720 x 1280 shot.
struct Box {
    float x0, y0, x1, y1;
    bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// A widget of the stage's camera canvases, on the screen.
Box OnScreen(const engine::RectTransform& r, const engine::Camera& cam) {
    const auto c = r.GetWorldCorners();
    const engine::Vector2 a = cam.WorldToScreenPoint(c[1]);
    const engine::Vector2 b = cam.WorldToScreenPoint(c[3]);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The seven columns of Hard with both extra-column items: the pause key and every readout under
// the board stay off every column, and the readouts say what they count.
TEST_P(StageScreensTest, SevenColumnsOnHardLeaveEveryColumnClear) {
    host.table.levelGroupList_.clear();
    host.difficulty = LevelDifficulty::Hard;
    host.SetLevels(LevelDifficulty::Hard, {MakeLevel(1, 10, 7, 12, 5), MakeLevel(2, 12, 7, 12, 5)});
    host.bestScore = 98765;
    host.gold = 1250;
    StartPlay();
    stage->stageData()->AddLines(4);
    for (int i = 0; i < 7; ++i) Fill(i, {i % 5, (i + 1) % 5});
    Frames(10);
    screens.Shot(Name("stage_hard7"));

    const engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    // Each column from its gate at the top down to the bottom of its glass.
    std::vector<Box> columns;
    for (int i = 0; i < 7; ++i) {
        const engine::Vector3 at = B(i)->transform().Position();
        const float half = GameStageManager::ConstDefine.bucketWidth * 0.5f;
        const engine::Vector2 bottom = cam->WorldToScreenPoint({at.x - half, at.y, 0.0f});
        const engine::Vector2 right = cam->WorldToScreenPoint({at.x + half, at.y, 0.0f});
        columns.push_back({bottom.x, 0.0f, right.x, bottom.y});
    }
    engine::GameObject* pause = Ui()->windowCanvas_ ? Ui()->windowCanvas_->Find("PauseKey") : nullptr;
    ASSERT_NE(pause, nullptr);
    const auto pc = pause->GetComponent<engine::RectTransform>()->GetWorldCorners();
    // The key stands on the overlay canvas, whose world is the screen with y up.
    const Box key{pc[0].x, 1280.0f - pc[1].y, pc[2].x, 1280.0f - pc[0].y};
    std::vector<std::pair<std::string, Box>> readouts = {{"pause key", key}};
    for (engine::Text* t :
         {Bg()->score_, Bg()->bestScore_, Bg()->levelLabel_, Bg()->linesText_, Bg()->goldText_})
        readouts.push_back({t->gameObject().name(), OnScreen(t->rectTransform(), *cam)});
    for (const auto& [name, box] : readouts) {
        for (size_t i = 0; i < columns.size(); ++i) {
            EXPECT_FALSE(box.Meets(columns[i]))
                << name << " covers column " << i << " (" << box.x0 << "," << box.y0 << ")-(" << box.x1 << ","
                << box.y1 << ") vs column to y " << columns[i].y1;
        }
    }
    EXPECT_EQ(Bg()->goldText_->text, "1,250");
    EXPECT_EQ(Bg()->linesBar_->value(), 4.0f);
    EXPECT_EQ(Bg()->linesBar_->maxValue, 10.0f);
    if (GetParam().code == 1) {
        EXPECT_EQ(Bg()->levelLabel_->text, "Level 1");
        EXPECT_EQ(Bg()->linesText_->text, "Lines 4/10");
        EXPECT_EQ(Bg()->bestCaption_->text, "Best");
    }
}

// Every column shows its capacity as a line; a column two rings short of it pulses red, the rest
// keep the pale line.
TEST_P(StageScreensTest, AColumnTwoRingsShortOfItsCapacityWarns) {
    host.table.levelGroupList_.clear();
    host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, 5, 8, 4), MakeLevel(2, 10, 5, 8, 4)});
    StartPlay();
    Fill(0, {0, 1, 2, 3, 0});        // three short: calm
    Fill(1, {1, 2, 3, 0, 1, 2});     // two short: warns
    Fill(2, {2, 3, 0, 1, 2, 3, 0});  // one short: warns
    Frames(3);
    screens.Shot(Name("stage_danger"));
    const auto& lines = Bg()->capacityLines();
    ASSERT_EQ(lines.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(lines[i]->transform().Position().x, B(i)->transform().Position().x, 1e-4f) << i;
        EXPECT_NEAR(lines[i]->transform().Position().y, lines[0]->transform().Position().y, 1e-4f) << i;
        const bool warns = i == 1 || i == 2;
        EXPECT_EQ(Bg()->ColumnInDanger(i), warns) << i;
        EXPECT_EQ(Bg()->dangerTints()[i]->gameObject().activeSelf(), warns) << i;
        const engine::Color c = lines[i]->color;
        if (warns) {
            EXPECT_GT(c.r, 0.9f) << i;
            EXPECT_LT(c.g, 0.4f) << i;
        } else {
            EXPECT_GT(c.g, 0.9f) << i;
        }
    }
    // The line stands where the capacity-th ring's top would be: above the top ring of a column
    // one short by less than a ring.
    const float top = B(2)->torusList().back()->transform().Position().y;
    const float ring = GameStageManager::ConstDefine.torusHeight;
    EXPECT_GT(lines[2]->transform().Position().y, top);
    EXPECT_LT(lines[2]->transform().Position().y, top + 2.0f * ring);
}

// The continue offer's three cases: gold enough to pay; not enough with a video to watch; not
// enough and no video. The price is the first continue's 200.
struct ContinueCase {
    const char* tag;
    int gold;
    bool video;
    bool continueKey, videoKey, shortage;
};

TEST_P(StageScreensTest, TheContinueWindowShowsTheBalanceAndWhatToDoWhenItIsShort) {
    const ContinueCase cases[] = {{"enough", 250, true, true, false, false},
                                  {"short_video", 150, true, false, true, true},
                                  {"short_novideo", 150, false, false, false, true}};
    for (const ContinueCase& c : cases) {
        SCOPED_TRACE(c.tag);
        host.gold = c.gold;
        if (stage == nullptr || stage->State() != StageState::SS_Continue) PlayToContinue();
        ContinueWindow* cw = Continue();
        ASSERT_TRUE(cw->IsActive());
        int watched = 0;
        cw->videoReady_ = [&c] { return c.video; };
        cw->watchVideo_ = [&watched] { ++watched; };
        Frames(3);
        EXPECT_EQ(cw->continueKey_->activeSelf(), c.continueKey);
        EXPECT_EQ(cw->videoKey_->activeSelf(), c.videoKey);
        EXPECT_EQ(cw->shortage_->gameObject().activeSelf(), c.shortage);
        EXPECT_TRUE(cw->balance_->gameObject().activeSelf());
        if (GetParam().code == 1) {
            EXPECT_EQ(cw->balance_->text, "You have " + std::to_string(c.gold) + " gold");
            if (c.shortage) {
                EXPECT_EQ(cw->shortage_->text, "Not enough gold: 50 more needed");
            }
        }
        screens.Shot(Name((std::string("continue_") + c.tag).c_str()));
        if (c.videoKey) {
            cw->videoKey_->GetComponent<engine::Button>()->onClick.Invoke();
            EXPECT_EQ(watched, 1);
            // The video's reward lands: the window now offers Continue.
            host.gold += 100;
            Frames(2);
            EXPECT_TRUE(cw->continueKey_->activeSelf());
            EXPECT_FALSE(cw->videoKey_->activeSelf());
        }
        cw->videoReady_ = nullptr;
        cw->watchVideo_ = nullptr;
        host.gold = c.gold;
        Frames(1);
    }
}

// The score log after a game: the headings and a row for the board's start and for the continue
// offer, with the play time, the score and the lines of the game.
TEST_P(StageScreensTest, TheScoreLogReadsWithHeadingsTimesAndNumbers) {
    StartPlay();
    // A game that went on for a while.
    stage->stageData()->AddScore(12340);
    stage->stageData()->AddLines(17);
    stage->stageData()->AddPlayTime(95.0f);
    Fill(0, {5, 6});
    for (int i = 0; i < 2000 && stage->State() != StageState::SS_Continue; ++i) Frame();
    ASSERT_EQ(stage->State(), StageState::SS_Continue);
    Continue()->OnCloseButtonClick();
    Frames(5);
    ASSERT_NE(GameOver(), nullptr);
    GameOver()->OnScoreListButtonClick();
    Frames(3);
    auto* log = engine::FindObjectOfType<ScoreListWindow>(true);
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(log->IsActive());
    screens.Shot(Name("score_log"));
    const auto entries = stage->stageData()->ScoreLog();
    ASSERT_EQ(entries.size(), 2u) << "the board's start and the continue offer";
    EXPECT_EQ(entries.back().lines, stage->stageData()->TotalLines);
    EXPECT_EQ(log->columns_[1]->text, "0:00\n" + FormatPlayClock(entries.back().seconds));
    EXPECT_EQ(log->columns_[2]->text, "0\n" + FormatCommaNumber(entries.back().score));
    EXPECT_EQ(log->columns_[3]->text, "0\n" + FormatCommaNumber(entries.back().lines));
    for (engine::Text* h : log->headings_) {
        EXPECT_FALSE(h->text.empty());
        EXPECT_EQ(h->text.find("ui."), std::string::npos) << h->text;
    }
    if (GetParam().code == 1) {
        EXPECT_EQ(log->headings_[1]->text, "Time");
        EXPECT_EQ(log->headings_[3]->text, "Lines");
    }
}

// A 2:1 wide window: the board in the middle, the sky over the whole width (no bare band at the
// sides, the stars round), the readouts and keys in their places.
TEST_P(StageScreensTest, AWideWindowShowsTheSkyOverItsWholeWidth) {
    screens.display.Close();
    engine::DisplayOptions o;
    o.headless = true;
    o.width = 1440;
    o.height = 720;
    ASSERT_TRUE(screens.display.Open(rt, o));
    host.table.levelGroupList_.clear();
    host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, 5, 8, 4), MakeLevel(2, 10, 5, 8, 4)});
    host.gold = 340;
    StartPlay();
    Fill(0, {0, 1, 2, 3});
    Fill(1, {1, 1, 3});
    Fill(2, {2, 0, 0, 1, 2});
    Frames(6);
    screens.Shot(Name("stage_wide"));
    auto shot = screens.display.CaptureFrame();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 1440);
    // The camera's clear colour shows nowhere along the top and the sides.
    const engine::Rgba8 clear{10, 15, 36, 255};
    int bare = 0;
    for (int x = 0; x < 1440; x += 4) {
        for (int y : {4, 200, 400}) {
            const engine::Rgba8 p = shot->GetPixel8(x, y);
            bare += std::abs(p.r - clear.r) + std::abs(p.g - clear.g) + std::abs(p.b - clear.b) < 4 ? 1 : 0;
        }
    }
    EXPECT_EQ(bare, 0);
    EXPECT_EQ(Bg()->goldText_->text, "340");
}

TEST_P(StageScreensTest, ContinueAndGameOverOverTheStage) {
    host.bestScore = 0;
    PlayToContinue();
    Frames(20);
    screens.Shot(Name("stage_continue"));
    Continue()->OnCloseButtonClick();
    for (int i = 0; i < 80; ++i) Frame();
    screens.Shot(Name("stage_gameover"));
}

TEST_P(StageScreensTest, SharingWritesTheResultCardAndHandsItToTheShareSheet) {
    Quillon::Kestrel::Api::PromotionTool::Instance()->Initialize();
    // A 120-point game below a best of 11,390: the message names the game's score, as the card.
    host.bestScore = 11390;
    PlayToContinue();
    stage->stageData()->AddScore(120);
    Continue()->OnCloseButtonClick();
    // The card's camera rests while the window stands: its frames draw only what changed.
    ShareScreen* card = engine::FindObjectOfType<ShareScreen>(true);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->camera_, nullptr);
    const FirebaseConfig config;  // the game's link as configured by default
    card->firebaseConfig_ = &config;
    for (int i = 0; i < 10 && !GameOver()->IsActive(); ++i) Frame();
    ASSERT_TRUE(GameOver()->IsActive());
    Frames(5);
    EXPECT_FALSE(card->camera_->enabled());
    // The game-over window shows, but the card is drawn only when it is shared.
    ASSERT_NE(card->rtScreenshot_, nullptr);
    EXPECT_FALSE(card->rtScreenshot_->HasContent());
    engine::LogCapture log;
    GameOver()->OnShareButtonClick();
    EXPECT_TRUE(card->rtScreenshot_->HasContent());
    const std::string path = data.Path() + "/share.png";
    ASSERT_TRUE(std::filesystem::exists(path));
    auto png = engine::Texture::Load(path);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->width(), kShareCardSize);
    EXPECT_EQ(png->height(), kShareCardSize);
    // The card is drawn: its middle is the cream panel, not the empty picture.
    EXPECT_GT(png->GetPixel8(kShareCardSize / 2, kShareCardSize / 2 + 100).a, 200);
    EXPECT_FALSE(card->camera_->enabled());
    // In the player's language, the link after a space.
    const std::map<std::string, std::string> messages = {
        {"en", "I scored 120 in Torello! Can you beat it? https://"},
        {"ko", "Torello에서 120점을 기록했어요! 이 기록을 깰 수 있나요? https://"},
        {"ja", "Torelloで120点を取ったよ！この記録を超えられる？ https://"},
        {"de", "Ich habe in Torello 120 Punkte geschafft! Schaffst du mehr? https://"},
        {"ru", "Я набрал 120 очков в Torello! Сможешь больше? https://"},
    };
    EXPECT_TRUE(log.Contains("ShareImage subject:Torello, message:" + messages.at(GetParam().tag)))
        << log.Text();
    EXPECT_FALSE(log.Contains("11390"));
    EXPECT_TRUE(log.Contains("path:" + path));
    std::filesystem::copy_file(path, ScreenShots::Dir() + "/" + Name("share_card") + ".png",
                               std::filesystem::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(Languages, StageScreensTest,
                         ::testing::Values(Lang{1, "en"}, Lang{2, "ko"}, Lang{3, "ja"}, Lang{9, "de"},
                                           Lang{10, "ru"}),
                         [](const auto& info) { return std::string(info.param.tag); });

}  // namespace
