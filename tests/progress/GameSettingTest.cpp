// The settings: language choice on the first run, the sound switches on the mixer, and the stored
// dictionary.

#include "progress/GameSetting.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>

#include "data/LanguageTable.h"
#include "data/LoadText.h"
#include "kestrel/desktop/FirebaseToolBridge.h"

namespace {

using Json = nlohmann::ordered_json;

class GameSettingTest : public ::testing::Test {
  protected:
    // A failed ASSERT here ends the test before its body runs, so no test works on a table that
    // did not load.
    void SetUp() override {
        ASSERT_TRUE(LoadText(languages,
                             "Code,Language,EnumString,Enable\n1,English,English,True\n2,한국어,Korean,True\n"
                             "3,日本語,Japanese,True\n",
                             "LanguageTbl"));
    }

    // Records each level under its parameter name. The function refers to this fixture, so it must
    // not outlive the test.
    GameSetting::MixerVolume Mixer() {
        return [this](const std::string& parameter, float value) { mixer[parameter] = value; };
    }

    LanguageTable languages;
    std::map<std::string, float> mixer;
};

// language_ starts at 0, which stands for no choice yet. Init() then matches the locale's language
// to a row, here code 2, and sets defaultLanguage_ to 1 whatever it held before.
TEST_F(GameSettingTest, TheFirstRunTakesTheDevicesLanguage) {
    GameSetting gs;
    gs.defaultLanguage_ = 3;
    gs.Init(languages, "ko_KR.UTF-8", Mixer());
    EXPECT_EQ(gs.language_, 2);
    EXPECT_EQ(gs.defaultLanguage_, 1);
}

TEST_F(GameSettingTest, ALanguageNotInTheTableGivesCodeOne) {
    GameSetting gs;
    gs.Init(languages, "fi_FI.UTF-8", Mixer());
    EXPECT_EQ(gs.language_, 1);
}

// Any stored choice wins over the device: code 3 stays although the locale would give 2.
TEST_F(GameSettingTest, AStoredLanguageStays) {
    GameSetting gs;
    gs.language_ = 3;
    gs.Init(languages, "ko_KR.UTF-8", Mixer());
    EXPECT_EQ(gs.language_, 3);
}

TEST_F(GameSettingTest, TheSoundSwitchesSetTheMixer) {
    GameSetting gs;
    gs.music_ = false;
    gs.Init(languages, "en_US", Mixer());
    EXPECT_FLOAT_EQ(mixer["AudioMusic"], -80.0f);
    EXPECT_FLOAT_EQ(mixer["AudioEffect"], 0.0f);
    gs.music_ = true;
    gs.soundFx_ = false;
    // Init() sets both levels each time, so the music that was at -80 comes back to 0.
    gs.Init(languages, "en_US", Mixer());
    EXPECT_FLOAT_EQ(mixer["AudioMusic"], 0.0f);
    EXPECT_FLOAT_EQ(mixer["AudioEffect"], -80.0f);
    gs.Init(languages, "en_US", nullptr);  // no mixer: nothing to set
}

TEST_F(GameSettingTest, TheDictionaryKeepsTheStoredOrderAndReadsBack) {
    GameSetting gs;
    EXPECT_EQ(
        gs.ToDictionary().dump(),
        R"({"language":0,"soundfx":true,"music":true,"swipedistance":0.4,"flicksensitivity":1.5,"savedtime":0,"icloudsave":true})");
    gs.language_ = 2;
    gs.music_ = false;
    gs.flickSensitivity_ = 2.25f;
    // The top bit and the low digit are both set; a detour through floating point would lose the
    // 5.
    gs.savedTime_ = int64_t{1} << 63 | 5;
    gs.useSwipe_ = false;
    GameSetting back;
    back.FromDictionary(Json::parse(gs.ToDictionary().dump(4)));
    EXPECT_EQ(back.ToDictionary(), gs.ToDictionary());
    EXPECT_EQ(back.savedTime_, gs.savedTime_);
    EXPECT_TRUE(back.useSwipe_);  // not stored
}

// A value of the wrong kind leaves the field at its default. 1.5 is no whole number, 0 is no
// switch and "2" is a text, while the whole number 1 is accepted for the fractional swipe
// distance.
TEST_F(GameSettingTest, OnlyPresentValuesOfTheRightKindAreApplied) {
    GameSetting gs;
    gs.FromDictionary(Json::parse(
        R"({"language": 1.5, "soundfx": 0, "music": false, "swipedistance": 1, "flicksensitivity": "2", "icloudsave": null})"));
    EXPECT_EQ(gs.language_, 0);
    EXPECT_TRUE(gs.soundFx_);
    EXPECT_FALSE(gs.music_);
    EXPECT_FLOAT_EQ(gs.SwipeDistance_, 1.0f);
    EXPECT_FLOAT_EQ(gs.flickSensitivity_, 1.5f);
    EXPECT_TRUE(gs.iCloudSave_);
    EXPECT_EQ(gs.savedTime_, 0);
}

}  // namespace

// The key is written only when the switch is off, so a missing key reads as on. ApplyAnalytics()
// and Init() both pass the switch on; the test ends with it on again, since Enabled() is not tied
// to one settings object.
TEST_F(GameSettingTest, TheAnalyticsSwitchIsStoredOnlyWhenOffAndReachesTheSdk) {
    GameSetting gs;
    EXPECT_FALSE(gs.ToDictionary().contains("analytics"));  // settings from before the switch read as on
    gs.analytics_ = false;
    EXPECT_EQ(gs.ToDictionary()["analytics"], false);
    GameSetting back;
    back.FromDictionary(Json::parse(gs.ToDictionary().dump()));
    EXPECT_FALSE(back.analytics_);
    back.ApplyAnalytics();
    EXPECT_FALSE(Quillon::Kestrel::Desktop::Analytics::Enabled());
    back.analytics_ = true;
    back.Init(languages, "en_US", nullptr);
    EXPECT_TRUE(Quillon::Kestrel::Desktop::Analytics::Enabled());
}
