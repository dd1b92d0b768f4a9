// The play screen on the game's own records: the player's gold buys both mover capacity items in
// the item selection and Ready equips them, as a player does; the stage then plays the shipped
// level table's Easy, Normal or Hard board. Screenshots of every difficulty in five languages with
// a column in danger, a real chain with its bonus, a 2:1 wide window, and the continue window's
// three cases with "a video to watch" taken from the player's video allowance and the ad service.

#include <algorithm>
#include <string>
#include <vector>

#include "ScreenShots.h"
#include "ads/RewardedAd.h"
#include "data/ItemData.h"
#include "engine/core/DateTime.h"
#include "engine/io/Paths.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/GameSetting.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"
#include "rewards/AdsManager.h"
#include "rewards/FirebaseConfig.h"
#include "shell/GameStageHost.h"
#include "shell/stagescreen/FxAddScore.h"
#include "shell/windows/ContinueWindow.h"
#include "shell/windows/MenuRoots.h"
#include "shell/windows/ShopItemGroup.h"
#include "shell/windows/WindowBuilders.h"
#include "stage/Bucket.h"
#include "stage/Mover.h"
#include "stage/StageKeyboard.h"
#include "stage/Torus.h"
#include "stagescreen/StageScreenFixture.h"
#include "support/TempDir.h"

namespace {

struct Case {
    int language;
    const char* tag;
    LevelDifficulty difficulty;
};

// Screen rectangles, y down from the top, in pixels of the shot.
struct Box {
    float x0, y0, x1, y1;
    bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box OnScreen(const engine::RectTransform& r, const engine::Camera& cam) {
    const auto c = r.GetWorldCorners();
    const engine::Vector2 a = cam.WorldToScreenPoint(c[1]);
    const engine::Vector2 b = cam.WorldToScreenPoint(c[3]);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

class RecordsStageTest : public StageScreenTest, public ::testing::WithParamInterface<Case> {
  protected:
    ScreenShots screens;
    testsupport::TempDir data;
    Player player;
    QuestManager quests;
    GameSetting setting;
    FirebaseConfig config;
    ads::RewardedAd adService{ads::RewardedAd::Timing{0.0, 0.2}};
    AdsManager* ads = nullptr;
    GameStageHost* realHost = nullptr;
    std::unique_ptr<GameStageHost> ownedHost;

    void SetUp() override {
        engine::Random::Seed(7);
        screens.Start(rt);
        screens.language = GetParam().language;
        engine::Paths::SetDataDir(data.Path());
        screens.OpenDisplay();
        quests.SetPlayer(&player);
        player.currentLevelDifficulty_ = GetParam().difficulty;
        GameStageHost::Links links;
        links.levelTable = &screens.tables.LevelTbl();
        links.player = &player;
        links.questManager = &quests;
        links.gameSetting = &setting;
        ownedHost = std::make_unique<GameStageHost>(links);
        realHost = ownedHost.get();
        // The ad service on the game manager's object, as the game keeps it.
        rt.Scenes().Register(0, "Menu", nullptr);
        rt.Scenes().LoadScene(0);
        rt.Step(0.0);
        engine::GameObject* gm = engine::GameObject::Create("Game Manager");
        engine::GameObject::DontDestroyOnLoad(gm);
        ads = gm->AddComponent<AdsManager>();
        ads->SetFirebaseConfig(&config);
        ads->SetRewardedAdService(&adService);
        ads->Init();
        MenuRoots roots;
        roots.player = &player;
        roots.questManager = &quests;
        roots.gameSetting = &setting;
        roots.tables = &screens.tables;
        roots.firebaseConfig = &config;
        roots.adsManager = ads;
        BindMenuRoots(roots);
    }
    void TearDown() override {
        BindMenuRoots({});
        screens.Stop();
        engine::Paths::SetDataDir("");
    }
    GameStageManager* BuildScene(engine::Scene& scene) override {
        return BuildGameStageScene(scene, realHost);
    }

    std::string Name(const std::string& what) const {
        const char* d = GetParam().difficulty == LevelDifficulty::Easy     ? "easy"
                        : GetParam().difficulty == LevelDifficulty::Normal ? "normal"
                                                                           : "hard";
        return what + "_" + d + "_" + GetParam().tag;
    }

    // The item selection as the player meets it before a game: both mover capacity items are
    // picked and Ready equips them, paying for them from the player's gold.
    void BuyBothCapacityItems() {
        engine::GameObject* canvas = engine::GameObject::Create("MenuCanvas");
        canvas->AddComponent<engine::Canvas>();
        ShopItemGroup* shop = BuildShopItemGroup(*canvas);
        shop->Init();
        shop->WindowShowHide(true);
        rt.Step(0.016);
        const auto& items = screens.tables.ItemTbl().ItemList();
        int price = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].addMoverCapacity_ > 0) {
                shop->SelectItemAt(static_cast<int>(i));
                price += items[i].price_;
            }
        }
        ASSERT_EQ(price, 280) << "the mover's +1 and +2";
        const int before = player.Gold();
        engine::GameObject* ready = shop->gameObject().Find("ReadyButton");
        ASSERT_NE(ready, nullptr);
        ready->GetComponent<engine::Button>()->Press();
        ASSERT_EQ(player.SelectedItemList().size(), 2u);
        EXPECT_EQ(player.Gold(), before - price);
    }

    void StartOnRecords(int gold) {
        player.AddGold(gold, false);
        BuyBothCapacityItems();
        StartPlay();
        ASSERT_EQ(stage->mover_->Capacity(), 6 + 3) << "both capacity items are in play";
    }

    // Slides the mover under each column in turn and pulls its bottom ring down with the key.
    void FillTheMover(const std::vector<int>& columns) {
        StageKeyboard* keys = engine::FindObjectOfType<StageKeyboard>();
        ASSERT_NE(keys, nullptr);
        for (int column : columns) {
            B(column)->ShiftMover();  // what a tap on the column does
            for (int i = 0; i < 12; ++i) Frame();
            ASSERT_EQ(keys->MoverColumn(), column);
            keys->OnDownKey();
            for (int i = 0; i < 20; ++i) Frame();
        }
    }
};

// Each difficulty's board with both capacity items: the mover full to its nine rings, a column
// two rings short of its capacity warning, and no readout or key over a column or the mover.
TEST_P(RecordsStageTest, ThePlayScreenWithBothCapacityItemsAndAColumnInDanger) {
    StartOnRecords(1480);
    const int columns = stage->levelData()->bucketCount_;
    const int capacity = stage->levelData()->bucketCapacity_;
    // Rings to pull: the first columns give the mover nine.
    for (int i = 0; i < columns; ++i) Fill(i, {i % 3, (i + 1) % 3, (i + 2) % 3});
    std::vector<int> pulls;
    for (int k = 0; k < 9; ++k) pulls.push_back(k % columns);
    FillTheMover(pulls);
    EXPECT_EQ(stage->mover_->Count(), 9);
    // The last column two rings short of overflowing.
    const int last = columns - 1;
    std::vector<int> danger;
    for (int k = B(last)->Count(); k < capacity - 2; ++k) danger.push_back((k + 1) % 3);
    Fill(last, danger);
    Frames(6);
    screens.Shot(Name("play"));
    EXPECT_TRUE(Bg()->ColumnInDanger(last));
    EXPECT_EQ(Bg()->goldText_->text, "1,200");

    const engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    std::vector<Box> pieces;
    const float half = GameStageManager::ConstDefine.bucketWidth * 0.5f;
    for (int i = 0; i < columns; ++i) {
        const engine::Vector3 at = B(i)->transform().Position();
        const engine::Vector2 a = cam->WorldToScreenPoint({at.x - half, at.y, 0.0f});
        const engine::Vector2 b = cam->WorldToScreenPoint({at.x + half, at.y, 0.0f});
        pieces.push_back({a.x, 0.0f, b.x, a.y});
    }
    // The mover with its nine rings, from its highest ring to its lowest.
    const auto& carried = stage->mover_->torusStack();
    ASSERT_FALSE(carried.empty());
    float hi = -1e9f, lo = 1e9f;
    for (const Torus* ring : carried) {
        hi = std::max(hi, ring->transform().Position().y);
        lo = std::min(lo, ring->transform().Position().y);
    }
    const float ring = GameStageManager::ConstDefine.torusHeight;
    const float mx = stage->mover_->transform().Position().x;
    const engine::Vector2 mt = cam->WorldToScreenPoint({mx - half, hi + ring * 0.5f, 0.0f});
    const engine::Vector2 mb = cam->WorldToScreenPoint({mx + half, lo - ring * 0.5f, 0.0f});
    // Wherever the mover goes it covers this band under the columns.
    const float left = cam->WorldToScreenPoint({B(0)->transform().Position().x - 100.0f, 0, 0}).x;
    const Box moverReach{std::max(left, 0.0f), mt.y, 1e6f, mb.y};
    for (engine::Text* t :
         {Bg()->score_, Bg()->bestScore_, Bg()->levelLabel_, Bg()->linesText_, Bg()->goldText_}) {
        const Box box = OnScreen(t->rectTransform(), *cam);
        for (size_t i = 0; i < pieces.size(); ++i)
            EXPECT_FALSE(box.Meets(pieces[i])) << t->gameObject().name() << " covers column " << i;
        EXPECT_FALSE(box.Meets(moverReach)) << t->gameObject().name() << " is in the mover's way (" << box.y0
                                            << "-" << box.y1 << " against " << mt.y << "-" << mb.y << ")";
    }
}

// A real chain of two rows on the board: the second row's points rise with its bonus under them.
TEST_P(RecordsStageTest, AChainWithItsBonus) {
    StartOnRecords(500);
    const int columns = stage->levelData()->bucketCount_;
    for (int i = 0; i < columns; ++i) Fill(i, {0, 0, 1 + i % 2});
    const int before = stage->stageData()->Score;
    stage->CheckHorizontalLineThenChangeState();
    FxAddScore* bonus = nullptr;
    for (int f = 0; f < 240 && !bonus; ++f) {
        Frame();
        for (engine::GameObject* child : Ui()->gameObject().Children()) {
            auto* fx = child->GetComponent<FxAddScore>();
            if (fx && fx->bonusText_->gameObject().activeSelf()) bonus = fx;
        }
    }
    ASSERT_NE(bonus, nullptr);
    Frames(14);  // the number risen a little and fully shown
    screens.Shot(Name("chain"));
    EXPECT_GE(stage->stageData()->Score - before, 1000 + std::stoi(bonus->scoreText_->text));
    EXPECT_NE(bonus->bonusText_->text.find("1,000"), std::string::npos) << bonus->bonusText_->text;
}

// The continue offer's three cases on the real records: the player's gold against the price, and
// a video to watch when the player's allowance has a credit and the ad service has a video loaded.
TEST_P(RecordsStageTest, TheContinueWindowsThreeCasesOnTheRealRecords) {
    struct ContinueCase {
        const char* tag;
        int gold;
        int credits;  // the player's video allowance
        bool continueKey, videoKey, shortage;
    };
    const ContinueCase cases[] = {{"enough", 530, 3, true, false, false},
                                  {"short_video", 430, 3, false, true, true},
                                  {"short_novideo", 430, 0, false, false, true}};
    // One case per difficulty of the parameters, so each language sees all three.
    const ContinueCase& c = cases[static_cast<int>(GetParam().difficulty) - 1];
    // Used credits regenerate from a clock started just now.
    player.rewardVideoAdsManager_.Init(c.credits, engine::DateTime::Now().ToPacked());
    StartOnRecords(c.gold);
    Fill(0, std::vector<int>(static_cast<size_t>(stage->levelData()->bucketCapacity_ - B(0)->Count()), 0));
    for (int i = 0; i < 3000 && stage->State() != StageState::SS_Continue; ++i) Frame();
    ASSERT_EQ(stage->State(), StageState::SS_Continue);
    ContinueWindow* cw = engine::FindObjectOfType<ContinueWindow>(true);
    ASSERT_NE(cw, nullptr);
    // The button's checks run once a second: long enough for the loaded video to be found.
    for (int i = 0; i < 150; ++i) Frame();
    EXPECT_EQ(ads->IsRewardVideoLoad(), true);
    EXPECT_EQ(cw->continueKey_->activeSelf(), c.continueKey) << c.tag;
    EXPECT_EQ(cw->videoKey_->activeSelf(), c.videoKey) << c.tag;
    EXPECT_EQ(cw->shortage_->gameObject().activeSelf(), c.shortage) << c.tag;
    screens.Shot(std::string("continue_records_") + c.tag + "_" + GetParam().tag);
    if (GetParam().language == 1) {
        EXPECT_EQ(cw->balance_->text, "You have " + std::to_string(c.gold - 280) + " gold");
        if (c.shortage) {
            EXPECT_EQ(cw->shortage_->text, "Not enough gold: 50 more needed");
        }
    }
    if (c.videoKey) {
        // Watching uses a credit of the allowance.
        cw->videoKey_->GetComponent<engine::Button>()->onClick.Invoke();
        EXPECT_EQ(player.rewardVideoAdsManager_.AccumulateAdsCount(), c.credits - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, RecordsStageTest, ::testing::ValuesIn([] {
        std::vector<Case> out;
        const std::pair<int, const char*> languages[] = {
            {1, "en"}, {2, "ko"}, {9, "de"}, {10, "ru"}, {3, "ja"}};
        for (const auto& [code, tag] : languages) {
            for (LevelDifficulty d : {LevelDifficulty::Easy, LevelDifficulty::Normal, LevelDifficulty::Hard})
                out.push_back({code, tag, d});
        }
        return out;
    }()),
    [](const auto& info) {
        const char* d = info.param.difficulty == LevelDifficulty::Easy     ? "Easy"
                        : info.param.difficulty == LevelDifficulty::Normal ? "Normal"
                                                                           : "Hard";
        return std::string(info.param.tag) + "_" + d;
    });

}  // namespace
