#pragma once
// Headless screens for the result and tutorial tests: an offscreen display of the 720 x 1280
// reference size, the game's tables with a chosen language so labels show real texts, and
// screenshots written to the build folder's screens/ for a look.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/TableManager.h"
#include "data/UiTranslator.h"
#include "engine/core/Runtime.h"
#include "engine/render/Display.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"

class ScreenShots {
  public:
    void Start(engine::Runtime& rt) {
        rt_ = &rt;
        engine::Screen::SetSize(720, 1280);
        engine::Input::Reset();
        engine::EventSystem::Reset();
        tables.LoadTables();
        UiTranslator::SetSource({&tables.TextTbl(), [this] { return language; }, [] { return 1; }});
    }
    void Stop() {
        UiTranslator::SetSource({});
        if (display.IsOpen()) display.Close();
    }
    void OpenDisplay() {
        engine::DisplayOptions o;
        o.headless = true;
        o.width = 720;
        o.height = 1280;
        ASSERT_TRUE(display.Open(*rt_, o));
    }
    static std::string Dir() {
        const std::filesystem::path dir = std::filesystem::path(TORELLO_BIN_DIR) / "screens";
        std::filesystem::create_directories(dir);
        return dir.string();
    }
    // Writes the current frame.
    std::string Shot(const std::string& name) {
        const std::string path = Dir() + "/" + name + ".png";
        EXPECT_TRUE(display.SaveScreenshot(path));
        return path;
    }
    void Tap(float x, float y) {
        engine::Input::InjectPointer(engine::PointerAction::Press, x, y);
        engine::Input::InjectPointer(engine::PointerAction::Release, x, y);
        rt_->Step(0.016);
    }

    engine::Display display;
    TableManager tables;
    int language = 1;

  private:
    engine::Runtime* rt_ = nullptr;
};
