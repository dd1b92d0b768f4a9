#pragma once
// A headless screen for the menu tests: a manual-clock runtime with one empty scene, an offscreen
// display of the 720 x 1280 reference size, a camera and an overlay canvas, and the game's tables
// with the chosen language, so that labels show real texts.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/TableManager.h"
#include "data/UiTranslator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"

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
        UiTranslator::SetSource({&tables.TextTbl(), [this] { return language; }, [] { return 1; }});
        engine::GameObject* camObj = engine::GameObject::Create("Main Camera");
        camera = camObj->AddComponent<engine::Camera>();
        canvasObj = engine::GameObject::Create("Canvas");
        canvas = canvasObj->AddComponent<engine::Canvas>();
    }

    void TearDown() override {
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

    engine::Runtime rt;
    engine::Display display;
    TableManager tables;
    int language = 1;
    engine::Camera* camera = nullptr;
    engine::GameObject* canvasObj = nullptr;
    engine::Canvas* canvas = nullptr;
};
