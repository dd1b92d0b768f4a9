// The game's own sounds in its scenes: the menus' tune in the tutorial and the main menu, and a
// window's opening and closing sounds (not the first hiding of a window built open).

#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Paths.h"
#include "engine/io/PreferenceStore.h"
#include "progress/Player.h"
#include "shell/EntryScene.h"
#include "shell/GameManager.h"
#include "shell/GameRoots.h"
#include "shell/SceneType.h"
#include "shell/SoundManager.h"
#include "shell/art/ArtCache.h"
#include "shell/mainmenu/MainMenuCanvas.h"
#include "shell/mainmenu/MainMenuScene.h"
#include "shell/tutorial/TutorialScene.h"
#include "shell/windows/OptionWindow.h"
#include "support/RunGame.h"

namespace {

// Runs the application from its entry scene over a preference store in a temporary folder and
// checks which of the sound manager's sources are playing. SetUp builds the roots, Boot steps a
// runtime into the first scene after the entry scene, and Sound looks up the manager there. The
// test does this twice over one folder, so the tutorial completed in the first run sends the
// second to the main menu. The roots have to be up before a runtime boots and stay up until it is
// gone.
class GameSoundsPlayTest : public testing::Test {
  protected:
    // Also called from inside the test to restart the game. The folder is the same each time, so
    // the new roots open the store that the previous ones wrote.
    void SetUp() override {
        engine::Paths::SetDataDir(dir_.Path());
        GameRoots::Options options;
        options.preferencesPath = engine::PreferenceStore::DefaultPath();
        options.artCacheRoot = std::string(TORELLO_BIN_DIR) + "/test-art-cache";
        options.artCacheRevision = ArtCache::BuildRevision();
        roots_.emplace(std::move(options));
    }
    void TearDown() override { roots_.reset(); }

    static void Boot(engine::Runtime& rt) {
        // Index 0, the main menu and the tutorial are registered again below with real builders.
        // The index left over keeps its null builder.
        for (int i = 0; i < 4; ++i) rt.Scenes().Register(i, ToString(static_cast<SceneType>(i)), nullptr);
        rt.Scenes().Register(0, "Entry", BuildEntryScene);
        rt.Scenes().Register(static_cast<int>(SceneType::MainMenu), "MainMenu", BuildMainMenuScene);
        rt.Scenes().Register(static_cast<int>(SceneType::Tutorial), "Tutorial", BuildTutorialScene);
        rt.Scenes().LoadScene(0);
        for (int i = 0; i < 5; ++i) rt.Step(0.016);
    }
    // Looked up afresh for each runtime, because the holder object goes with the runtime that
    // built it. Null when no such object exists.
    static SoundManager* Sound() {
        engine::GameObject* holder = engine::GameObject::FindByName("Resource Manager");
        return holder ? holder->GetComponent<SoundManager>() : nullptr;
    }

    e2e::TempDir dir_;
    std::optional<GameRoots> roots_;
};

TEST_F(GameSoundsPlayTest, TheTutorialAndTheMenuPlayTheMenusTuneAndWindowsSoundAsTheyOpenAndClose) {
    {
        engine::Runtime rt;
        Boot(rt);
        ASSERT_EQ(GameManager::Instance()->CurrentScene, SceneType::Tutorial);
        SoundManager* sound = Sound();
        ASSERT_NE(sound, nullptr);
        EXPECT_TRUE(sound->menuBGM->isPlaying());
        EXPECT_TRUE(sound->menuBGM->loop);
        EXPECT_FALSE(sound->gameStageBGM->isPlaying());
        GameManager::Instance()->player().CompleteTutorial();
        // Quitting saves the progress that the second boot reads to choose its scene.
        rt.NotifyApplicationQuit();
    }
    roots_.reset();
    SetUp();
    engine::Runtime rt;
    Boot(rt);
    ASSERT_EQ(GameManager::Instance()->CurrentScene, SceneType::MainMenu);
    SoundManager* sound = Sound();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->menuBGM->isPlaying());
    // The menu hides its windows as it starts: no closing sound for those.
    EXPECT_FALSE(sound->windowClose->isPlaying());
    auto* canvas = engine::FindObjectOfType<MainMenuCanvas>(true);
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->optionWindow_, nullptr);
    canvas->optionWindow_->WindowShowHide(true);
    EXPECT_TRUE(sound->windowOpen->isPlaying());
    EXPECT_FALSE(sound->windowClose->isPlaying());
    // Half a second outlasts the sound, so if the source were playing after the next call, that
    // call would have started it.
    rt.Step(0.5);                                 // the opening sound has ended
    canvas->optionWindow_->WindowShowHide(true);  // already open: no second sound
    EXPECT_FALSE(sound->windowOpen->isPlaying());
    canvas->optionWindow_->WindowShowHide(false);
    EXPECT_TRUE(sound->windowClose->isPlaying());
}

}  // namespace
