#pragma once
// A headless screen for the menu tests: a manual-clock runtime with one empty scene, an offscreen
// display of the 720 x 1280 reference size, a camera and an overlay canvas, and the game's tables
// with the chosen language, so that labels show real texts; the progress records on a real
// preference store in a fresh folder, bound as the menus' roots, with scene changes recorded.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/TableManager.h"
#include "data/UiTranslator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "kestrel/util/Localization.h"
#include "progress/GameSetting.h"
#include "progress/LoadSave.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"
#include "shell/windows/MenuRoots.h"
#include "support/InstalledArt.h"
#include "support/TempDir.h"

#include <utility>
#include <vector>

class ScreenFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Screen::SetSize(720, 1280);
        rt.Scenes().Register(0, "Test", nullptr);
        rt.Scenes().LoadScene(0);
        rt.Step(0.016);
        engine::Input::Reset();
        engine::EventSystem::Reset();
        tables.LoadTables();
        ASSERT_FALSE(dir.Path().empty());
        engine::DateTime::SetUtcNowSource([this] { return now; });
        ASSERT_TRUE(store.Open(dir / "prefs.sqlite3"));
        ASSERT_TRUE(engine::Prefs().Open(dir / "sdk.sqlite3"));
        Quillon::Kestrel::Util::Localization::Reset();
        UiTranslator::SetSource({&tables.TextTbl(), [this] { return setting.language_; }, [] { return 1; }});
        setting.language_ = 1;
        rootObj = engine::GameObject::Create("Game Manager");
        loadSave = rootObj->AddComponent<LoadSave>();
        loadSave->SetStore(&store);
        loadSave->SetRecords(&player, &quests, &setting);
        player.SetLoadSave(loadSave);
        quests.SetPlayer(&player);
        quests.SetLoadSave(loadSave);
        mixer.ExposeVolume("AudioMusic", mixer.AddGroup("Music"));
        mixer.ExposeVolume("AudioEffect", mixer.AddGroup("Effect"));
        MenuRoots roots;
        roots.player = &player;
        roots.questManager = &quests;
        roots.gameSetting = &setting;
        roots.loadSave = loadSave;
        roots.tables = &tables;
        roots.audioMixer = &mixer;
        roots.currentScene = [] { return SceneType::MainMenu; };
        roots.changeScene = [this](SceneType a, SceneType b) { sceneChanges.emplace_back(a, b); };
        roots.setRewardHandler = [this](RewardHandler h) { rewardHandler = std::move(h); };
        roots.playButtonClick = [this] { ++clicks; };
        roots.quitApplication = [this] { ++quits; };
        BindMenuRoots(roots);
        engine::GameObject* camObj = engine::GameObject::Create("Main Camera");
        camera = camObj->AddComponent<engine::Camera>();
        canvasObj = engine::GameObject::Create("Canvas");
        canvas = canvasObj->AddComponent<engine::Canvas>();
    }

    void TearDown() override {
        BindMenuRoots({});
        Quillon::Kestrel::Util::Localization::Reset();
        engine::DateTime::ResetUtcNowSource();
        UiTranslator::SetSource({});
        if (display.IsOpen()) display.Close();
    }

    // Opens the offscreen display (only the screenshot tests need pixels).
    void OpenDisplay() {
        engine::DisplayOptions o;
        o.headless = true;
        o.width = 720;
        o.height = 1280;
        ASSERT_TRUE(display.Open(rt, o));
    }

    // Draws a frame and writes it to the build folder's screens/ for a look.
    std::string Shot(const std::string& name) {
        rt.Step(0.016);
        rt.Step(0.016);
        const std::filesystem::path dir = std::filesystem::path(TORELLO_BIN_DIR) / "screens";
        std::filesystem::create_directories(dir);
        const std::string path = (dir / (name + ".png")).string();
        EXPECT_TRUE(display.SaveScreenshot(path));
        return path;
    }

    void Tap(float x, float y) {
        engine::Input::InjectPointer(engine::PointerAction::Press, x, y);
        engine::Input::InjectPointer(engine::PointerAction::Release, x, y);
        rt.Step(0.016);
    }

    // Switches the game's language as the language window does.
    void SetLanguage(int code) { setting.language_ = code; }

    testsupport::TempDir dir;
    // 2024-05-01 06:12:45 UTC.
    engine::DateTime now{2024, 5, 1, 6, 12, 45, engine::DateTimeKind::Utc};
    // The records and the game's art outlive the runtime: its components point at them until it is gone.
    InstalledArt installedArt;
    TableManager tables;
    engine::PreferenceStore store;
    Player player;
    QuestManager quests;
    GameSetting setting;
    engine::AudioMixer mixer{"Game"};
    engine::Runtime rt;
    engine::Display display;
    engine::GameObject* rootObj = nullptr;
    LoadSave* loadSave = nullptr;
    std::vector<std::pair<SceneType, SceneType>> sceneChanges;
    RewardHandler rewardHandler;
    int clicks = 0;
    int quits = 0;
    engine::Camera* camera = nullptr;
    engine::GameObject* canvasObj = nullptr;
    engine::Canvas* canvas = nullptr;
};
