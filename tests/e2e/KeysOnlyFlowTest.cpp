// A first start played with keys alone, and again with a controller's buttons alone: the real
// executable, headless, driven by a script of `key` lines only (no taps, no calls). While the
// window is open the script's keys travel as real SDL events through the window's event pump, the
// controller's as SDL game-controller button events. From the tutorial through the daily reward,
// Easy, the item list and Ready into play; a move and a pull; pause and resume; and after the game
// is lost, back in the main menu.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunGame.h"

namespace {

using nlohmann::json;

// The player's keys by what they do, for one kind of input.
struct Controls {
    const char* name;
    std::map<std::string, std::string> keys;
};

const Controls kKeyboard{"keyboard",
                         {{"press", "return"},
                          {"left", "left"},
                          {"right", "right"},
                          {"pull", "s"},
                          {"pause", "p"},
                          {"resume", "space"},
                          {"back", "escape"}}};
const Controls kController{"controller",
                           {{"press", "pad_a"},
                            {"left", "pad_left"},
                            {"right", "pad_right"},
                            {"pull", "pad_a"},
                            {"pause", "pad_start"},
                            {"resume", "pad_a"},
                            {"back", "pad_b"}}};

class KeysOnlyFlow : public ::testing::TestWithParam<Controls> {};

TEST_P(KeysOnlyFlow, FromAFirstStartThroughTheTutorialRewardMenuAndItemsIntoPlayAndBackToTheMenu) {
    const Controls& c = GetParam();
    e2e::TempDir dir;
    std::string script;
    auto key = [&](const std::string& what) { script += "key " + c.keys.at(what) + "\n"; };
    auto wait = [&](const std::string& s) { script += "wait " + s + "\n"; };
    auto dump = [&](const std::string& name) { script += "dump " + dir.File(name + ".json") + "\n"; };

    wait("1");
    dump("tutorial");
    // The tutorial opens on Next: two pages on, then over to Back, which leaves it.
    key("press");
    wait("0.3");
    key("press");
    wait("0.3");
    dump("page3");
    key("left");
    wait("0.2");
    key("press");
    wait("1.5");
    dump("reward");  // the daily reward's window, on OK
    key("press");
    wait("1");
    dump("menu");  // the main menu, on Easy
    key("press");
    wait("1");
    dump("items");  // the item list, on Ready
    key("press");
    wait("2");
    dump("play");
    key("right");
    wait("0.1");
    key("pull");
    wait("0.3");
    key("pause");
    wait("0.5");
    dump("paused");
    key("resume");
    wait("0.5");
    dump("resumed");
    // Nobody plays on: a bucket overflows and the continue is offered; back declines it, and
    // back again leaves the game over for the menu.
    wait("240");
    dump("overflow");
    key("back");
    wait("3");
    dump("gameover");
    key("back");
    wait("2");
    dump("end");
    script += "quit\n";
    ASSERT_EQ(script.find("tap "), std::string::npos);
    ASSERT_EQ(script.find("call "), std::string::npos);

    e2e::WriteFile(dir.File("script.txt"), script);
    const e2e::RunResult run = e2e::RunGame({"--headless", "--fixed-dt", "0.016666", "--seed", "7",
                                             "--data-dir", dir.Path(), "--script", dir.File("script.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto read = [&](const std::string& name) {
        return json::parse(e2e::ReadFile(dir.File(name + ".json")), nullptr, false);
    };
    struct Expect {
        const char* dump;
        const char* scene;
        json stageState;
    };
    const Expect expected[] = {
        {"tutorial", "Tutorial", nullptr},
        {"page3", "Tutorial", nullptr},
        {"reward", "MainMenu", nullptr},
        {"menu", "MainMenu", nullptr},
        {"items", "MainMenu", nullptr},
        {"play", "GameStage", "SS_Play"},
        {"paused", "GameStage", "SS_Option"},
        {"resumed", "GameStage", "SS_Play"},
        {"overflow", "GameStage", "SS_Continue"},
        {"gameover", "GameStage", "SS_GameOver"},
        {"end", "MainMenu", nullptr},
    };
    for (const Expect& e : expected) {
        const json d = read(e.dump);
        ASSERT_TRUE(d.is_object()) << e.dump;
        EXPECT_EQ(d["scene"], e.scene) << e.dump;
        EXPECT_EQ(d["stageState"], e.stageState) << e.dump;
    }
    EXPECT_EQ(read("tutorial")["tutorial"], false);
    EXPECT_EQ(read("reward")["tutorial"], true) << "Back completed the tutorial";
    // OK took the daily reward's 200 gold (300 after the tutorial), Easy was chosen, no items.
    EXPECT_EQ(read("reward")["gold"], 300);
    EXPECT_EQ(read("menu")["gold"], 500);
    EXPECT_EQ(read("play")["difficulty"], "Easy");
    EXPECT_EQ(read("play")["selectedItems"], json::array());
    EXPECT_EQ(read("end")["gameCount"], 1);
}

INSTANTIATE_TEST_SUITE_P(Inputs, KeysOnlyFlow, ::testing::Values(kKeyboard, kController),
                         [](const ::testing::TestParamInfo<Controls>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
