/*
 * Checks the language choice, text lookups and label updates of the localization code against a
 * fixture resource folder and a new preference database for each test. The first Instance() call
 * after Reset() picks the language, from the stored choice or else from LC_ALL, so each test sets
 * the variable before that call. Reset() runs on both sides of a test because the instance
 * outlives it.
 */
#include "kestrel/util/Localization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "kestrel/util/Localize.h"
#include "support/TempDir.h"

using namespace engine;
using Quillon::Kestrel::Util::Localization;
using Quillon::Kestrel::Util::Localize;

namespace {

class LocalizationTest : public testing::Test {
  protected:
    void SetUp() override {
        oldRoot_ = Resources::Root();
        Resources::SetRoot(std::string(TORELLO_TEST_DATA_DIR) + "/kestrel/fixtures/loc");
        prefsPath_ = dir_ / "prefs.sqlite3";
        // If the database does not open, the assertion ends SetUp here and gtest skips the test
        // body, but TearDown still runs.
        ASSERT_TRUE(Prefs().Open(prefsPath_));
        Localization::Reset();
    }
    void TearDown() override {
        Localization::Reset();
        Prefs().Close();
        Resources::SetRoot(oldRoot_);
        // The environment belongs to the whole process, so the locale would otherwise carry over
        // into later tests.
        unsetenv("LC_ALL");
    }
    testsupport::TempDir dir_;
    std::string oldRoot_;
    std::string prefsPath_;
};

TEST_F(LocalizationTest, DeviceLanguageThenChoiceSurvivesARestart) {
    setenv("LC_ALL", "ko_KR.UTF-8", 1);
    // Capturing starts before the first Instance() call because the unknown language is logged
    // while that call sets things up.
    LogCapture log;
    Localization& loc = Localization::Instance();
    EXPECT_TRUE(log.Contains("Unknown Language : Klingon"));
    EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"English", "French", "Korean"}));
    EXPECT_EQ(loc.CurrentLanguage(), "Korean");
    EXPECT_EQ(loc.Get("title", "?"), "토렐로");
    EXPECT_EQ(loc.CurrentCulture().name, "ko-KR");

    // With true the choice is also stored, so the instance made after Reset() starts in English
    // although LC_ALL still asks for Korean.
    EXPECT_TRUE(loc.Load("English", true));
    EXPECT_EQ(Prefs().GetString("SelectedLanguage"), "English");
    Localization::Reset();
    EXPECT_EQ(Localization::Instance().CurrentLanguage(), "English");
}

TEST_F(LocalizationTest, BrokenOrMissingLanguageKeepsTheCurrentOne) {
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    Localization& loc = Localization::Instance();
    EXPECT_EQ(loc.CurrentLanguage(), "English");  // French's resource is not an object of texts
    EXPECT_FALSE(loc.Load("German", false));
    EXPECT_EQ(loc.CurrentLanguage(), "English");
}

TEST_F(LocalizationTest, LookupsAndFormats) {
    setenv("LC_ALL", "en_US.UTF-8", 1);
    Localization& loc = Localization::Instance();
    LogCapture log;
    // An empty key gives empty text instead of the default and logs nothing. This has to be
    // checked before the "nope" lookup puts "not found" into the same capture.
    EXPECT_EQ(loc.Get("", "d"), "");
    EXPECT_FALSE(log.Contains("not found"));
    EXPECT_EQ(loc.Get("nope", "fallback"), "fallback");
    EXPECT_TRUE(log.Contains("Localization key not found: nope"));
    const std::vector<FormatValue> args{int64_t{1234567}};
    EXPECT_EQ(loc.Format("score", args), "Score 1,234,567");
    EXPECT_EQ(loc.NamedFormat("named", {{"who", std::string("Ann")}, {"gold", int64_t{2500}}}),
              "Ann has 2,500 gold");
    EXPECT_EQ(Localization::GetLanguageName("Korean"), "한국어");
    EXPECT_EQ(Localization::GetLanguageName("Swedish"), "Swedish");
}

TEST_F(LocalizationTest, LabelsFollowTheLanguageAlsoWhenEnabledLater) {
    setenv("LC_ALL", "en_US.UTF-8", 1);
    Runtime rt;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* labelObj = GameObject::Create("Title", canvas);
    auto* label = labelObj->AddComponent<Text>();
    auto* localize = labelObj->AddComponent<Localize>();
    localize->SetKey("title");
    rt.Step(0.1);
    EXPECT_EQ(label->text, "Torello");

    GameObject* other = GameObject::Create("Gold", canvas);
    auto* goldLabel = other->AddComponent<Text>();
    other->AddComponent<Localize>()
        ->Arg("who", std::string("Ann"))
        .Arg("gold", int64_t{10})
        .NamedFormat("named");
    rt.Step(0.1);
    EXPECT_EQ(goldLabel->text, "Ann has 10 gold");

    // An inactive label misses the change: Load updates the gold label at once, without a Step, by
    // formatting its kept arguments with the Korean pattern, while the title stays "Torello" until
    // SetActive(true) refreshes it.
    labelObj->SetActive(false);
    Localization::Instance().Load("Korean", false);
    EXPECT_EQ(goldLabel->text, "Ann님의 골드 10");
    EXPECT_EQ(label->text, "Torello");
    labelObj->SetActive(true);
    EXPECT_EQ(label->text, "토렐로");
}

}  // namespace
