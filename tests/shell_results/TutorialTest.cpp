// The tutorial player: the page counter in the title, the wrap after the last page, and what Back
// and Play leave in the player record.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/ItemData.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progress/Player.h"
#include "shell/tutorial/Tutorial.h"

namespace {

// Builds a bare Tutorial by hand with as many pages as a test asks for, so the page rules are
// checked without the real scene or its art. Build has to run first in a test: until then tutorial
// and anim are null, and Title() reads through tutorial.
class TutorialTest : public ::testing::Test {
  protected:
    engine::Runtime rt;
    Player player;
    Tutorial* tutorial = nullptr;
    engine::Animator* anim = nullptr;
    std::vector<std::pair<SceneType, SceneType>> scenes;

    // The scene's builder makes the objects, so the pointers are filled in during the load and the
    // steps at the end, not when Register is called.
    void Build(int pages) {
        rt.Scenes().Register(3, "Tutorial", [this, pages](engine::Scene&) {
            engine::GameObject* root = engine::GameObject::Create("Tutorial");
            anim = root->AddComponent<engine::Animator>();
            // Clip and state names count from 1 while i counts from 0: i = 0 gives clip "page1" in
            // state "Page1". With pages = 0 the animator is left without clips.
            for (int i = 0; i < pages; ++i) {
                const std::string clip = "page" + std::to_string(i + 1);
                anim->AddClip(std::make_shared<engine::AnimationClip>(clip, 2.0f, true));
                anim->AddState("Page" + std::to_string(i + 1), clip);
            }
            tutorial = root->AddComponent<Tutorial>();
            tutorial->ani_ = anim;
            auto* title = engine::GameObject::Create("Title", root)->AddComponent<engine::Text>();
            // The counter is added behind this text, so it has to be in place before the tutorial
            // starts: "How to play" becomes "How to play (1/3)".
            title->text = "How to play";
            tutorial->title_ = title;
            engine::GameObject* play = engine::GameObject::Create("Play", root);
            tutorial->playButton_ = play->AddComponent<engine::Button>();
            // Hidden from the start, so that a test can see ShowPlayButton change it.
            play->SetActive(false);
            tutorial->player_ = &player;
            tutorial->changeScene_ = [this](SceneType a, SceneType b) { scenes.emplace_back(a, b); };
        });
        rt.Scenes().LoadScene(3);
        rt.Step(0.0);
        rt.Step(0.016);
    }
    std::string Title() const { return tutorial->title_->text; }
};

TEST_F(TutorialTest, TitleCountsThePagesAndWrapsAfterTheLast) {
    Build(3);
    EXPECT_EQ(Title(), "How to play (1/3)");
    EXPECT_EQ(anim->CurrentClip(), "page1");
    // Collects the title after each click so that one comparison checks the whole order: from page
    // 1, three clicks lead to 2, 3 and back to 1.
    std::vector<std::string> titles;
    for (int i = 0; i < 3; ++i) {
        tutorial->OnNextButtonClick();
        titles.push_back(Title());
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"How to play (2/3)", "How to play (3/3)", "How to play (1/3)"}));
    EXPECT_EQ(anim->CurrentClip(), "page1");
    // The index is zero-based, unlike the page number in the title and in the clip's name.
    EXPECT_EQ(tutorial->curClipIndex(), 0);
}

// With no pages the title stays bare, without a "(1/0)", and Next has to cope with a page count of
// zero when it would otherwise wrap.
TEST_F(TutorialTest, AnAnimationWithoutClipsShowsNoPage) {
    Build(0);
    EXPECT_EQ(Title(), "How to play");
    tutorial->OnNextButtonClick();
    EXPECT_EQ(Title(), "How to play");
}

TEST_F(TutorialTest, PlayStartsAnEasyGameWithoutItems) {
    Build(2);
    player.AddGold(1000, false);
    ItemData item;
    item.itemId_ = 1;
    item.price_ = 100;
    // If the item were not taken, the empty list expected below would prove nothing, so the test
    // stops here.
    ASSERT_TRUE(player.AddItem(item));
    // Hard is set first so that the Easy found afterwards can only come from the click.
    player.currentLevelDifficulty_ = LevelDifficulty::Hard;
    tutorial->OnPlayButtonClick();
    EXPECT_EQ(player.currentLevelDifficulty_, LevelDifficulty::Easy);
    EXPECT_TRUE(player.SelectedItemList().empty());
    EXPECT_TRUE(player.Tutorial());
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0], std::make_pair(SceneType::Tutorial, SceneType::GameStage));
}

// The second click is the point: the bonus is paid once, yet each click asks for the change to the
// menu, hence two recorded scenes. Gold is compared with the amount before the first click, so the
// player's starting sum does not matter.
TEST_F(TutorialTest, BackCompletesTheTutorialOnceAndReturnsToTheMenu) {
    Build(2);
    const int gold = player.Gold();
    tutorial->OnBackButtonClick();
    EXPECT_TRUE(player.Tutorial());
    EXPECT_EQ(player.Gold(), gold + Player::kTutorialBonus);
    tutorial->OnBackButtonClick();
    EXPECT_EQ(player.Gold(), gold + Player::kTutorialBonus);
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0], std::make_pair(SceneType::Tutorial, SceneType::MainMenu));
}

TEST_F(TutorialTest, ShowPlayButtonRevealsIt) {
    Build(2);
    EXPECT_FALSE(tutorial->playButton_->gameObject().activeSelf());
    tutorial->ShowPlayButton();
    EXPECT_TRUE(tutorial->playButton_->gameObject().activeSelf());
}

}  // namespace

// ---- The tutorial scene -----------------------------------------------------------------------

#include "ScreenShots.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "shell/tutorial/TutorialScene.h"
#include "support/InstalledArt.h"

namespace {

struct TutorialLang {
    int code;
    const char* tag;
};

// Runs the real scene from BuildTutorial once for each language. The number of pages is taken from
// the scene itself, so pages can be added without changing these tests.
class TutorialSceneTest : public ::testing::TestWithParam<TutorialLang> {
  protected:
    InstalledArt installedArt;  // outlives the runtime
    engine::Runtime rt;
    ScreenShots screens;
    Player player;
    Tutorial* tutorial = nullptr;

    void SetUp() override {
        screens.Start(rt);
        // Set before the scene is loaded, so that the builder already runs under the tested
        // language.
        screens.language = GetParam().code;
        rt.Scenes().Register(3, "Tutorial", [this](engine::Scene&) {
            tutorial = BuildTutorial();
            tutorial->player_ = &player;
            tutorial->changeScene_ = [](SceneType, SceneType) {};
        });
        rt.Scenes().LoadScene(3);
        rt.Step(0.0);
        rt.Step(0.016);
        screens.OpenDisplay();
    }
    void TearDown() override { screens.Stop(); }
};

TEST_P(TutorialSceneTest, EveryPageAnimatesTheDemoAndTitlesItsPlace) {
    ASSERT_NE(tutorial, nullptr);
    const std::vector<std::string>& clips = tutorial->clipNameList();
    ASSERT_GE(clips.size(), 4u);
    EXPECT_FALSE(tutorial->playButton_->gameObject().activeSelf());
    const std::string title = tutorial->strTitle();
    // A title equal to its own key would mean that the text was not found in this language.
    EXPECT_NE(title, "ui.tutorial.title");
    // One click on Next per page, so the last click wraps to the first page. The 80 steps of 0.016
    // make 1.28 seconds before each picture.
    for (size_t page = 0; page < clips.size(); ++page) {
        EXPECT_EQ(tutorial->title_->text,
                  title + " (" + std::to_string(page + 1) + "/" + std::to_string(clips.size()) + ")");
        // Half way through the page the demo is moving; the picture is taken there.
        for (int i = 0; i < 80; ++i) rt.Step(0.016);
        screens.Shot("tutorial_page" + std::to_string(page + 1) + "_" + GetParam().tag);
        tutorial->OnNextButtonClick();
        rt.Step(0.016);
    }
    EXPECT_EQ(tutorial->curClipIndex(), 0) << "past the last page the tutorial starts again";
    // 260 steps are 4.16 seconds on the first page again, time enough for a Play button left over
    // from the last page to show itself.
    for (int i = 0; i < 260; ++i) rt.Step(0.016);
    EXPECT_FALSE(tutorial->playButton_->gameObject().activeSelf()) << "Play shows on the last page only";
    EXPECT_TRUE(tutorial->nextButton_->gameObject().activeSelf());
}

// A first-time player going on with Enter sees every page, and Enter on the last one plays.
TEST_P(TutorialSceneTest, EnterGoesThroughEveryPageAndPlaysOnTheLast) {
    ASSERT_NE(tutorial, nullptr);
    std::vector<std::pair<SceneType, SceneType>> scenes;
    tutorial->changeScene_ = [&scenes](SceneType a, SceneType b) { scenes.emplace_back(a, b); };
    const int pages = static_cast<int>(tutorial->clipNameList().size());
    engine::Input::SetLastDevice(engine::InputDevice::Keyboard);
    for (int page = 0; page < pages; ++page) {
        // The whole page plays before the key: the Play key never turns up early.
        for (int i = 0; i < 300; ++i) rt.Step(0.016);
        // After 300 steps, or 4.8 seconds, the page is still the same one: pages do not turn by
        // themselves, only the key moves on.
        ASSERT_EQ(tutorial->curClipIndex(), page);
        const bool last = page == pages - 1;
        EXPECT_EQ(tutorial->playButton_->gameObject().activeSelf(), last) << "page " << page + 1;
        // Enter acts on the focused button, so the focus has to move from Next to Play on the last
        // page. The cast gives both branches the pointer type that Focused() is compared with.
        EXPECT_EQ(engine::EventSystem::Focused(),
                  last ? static_cast<engine::Selectable*>(tutorial->playButton_) : tutorial->nextButton_)
            << "page " << page + 1;
        if (last) screens.Shot(std::string("tutorial_keys_last_") + GetParam().tag);
        engine::Input::InjectKeyTap(engine::Key::Return);
        rt.Step(0.016);
        rt.Step(0.016);
        // No scene may be asked for before the last page, and one must be after it: the two sides
        // agree only then.
        EXPECT_TRUE(scenes.empty() == !last) << "page " << page + 1;
    }
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].second, SceneType::GameStage);
    // The last device is shared by the whole process, so it is put back for the tests that follow.
    engine::Input::SetLastDevice(engine::InputDevice::Pointer);
}

// The tag ends each test's name, as in "/en" and "/ko", so tags must be unique and made of
// characters that GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Languages, TutorialSceneTest,
                         ::testing::Values(TutorialLang{1, "en"}, TutorialLang{2, "ko"}),
                         [](const auto& info) { return std::string(info.param.tag); });

}  // namespace
