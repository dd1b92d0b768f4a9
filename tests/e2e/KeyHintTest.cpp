// The one-line key hint: every shipped language names the keys of both inputs, and on the play
// screen of the first games the hint follows the input in use, switching when a controller's button
// or a key arrives through the window's event pump.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "data/TableManager.h"
#include "data/UiTranslator.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/render/Display.h"
#include "engine/ui/Input.h"
#include "progress/QuestManager.h"
#include "shell/windows/KeyHint.h"
#include "shell/windows/MenuRoots.h"
#include "stagescreen/StageScreenFixture.h"

namespace {

TEST(KeyHintTexts, EveryShippedLanguageNamesTheKeysOfBothInputs) {
    // The tables are read from the shipped assets while the root points there. The root is set
    // through a static call and so outlives this test, which is why it is changed again right
    // after the load.
    engine::Resources::SetRoot(TORELLO_DEFAULT_ASSETS_DIR);
    TableManager tables;
    tables.LoadTables();
    engine::Resources::SetRoot("");
    // A fixed count, so adding or dropping a language means changing this number too. It also
    // keeps the loop below from passing over an empty list.
    ASSERT_EQ(tables.LanguageTbl().Count(), 11);
    for (const LanguageData& lang : tables.LanguageTbl().LanguageList()) {
        const std::string keyboard = tables.TextTbl().GetText(lang.code_, KeyHint::kKeyboardKey);
        const std::string pad = tables.TextTbl().GetText(lang.code_, KeyHint::kGamepadKey);
        // The keys themselves are the same in every language: the game reads these.
        for (const char* k : {"←", "→", "↓", "↑", "A D", "S", "W", "P"})
            EXPECT_NE(keyboard.find(k), std::string::npos) << lang.enumString_ << ": " << k;
        // Escape by the name on the key (French keyboards say Échap).
        EXPECT_TRUE(keyboard.find("Esc") != std::string::npos || keyboard.find("Échap") != std::string::npos)
            << lang.enumString_;
        for (const char* k : {"A", "X", "Start", "B"})
            EXPECT_NE(pad.find(k), std::string::npos) << lang.enumString_ << ": " << k;
        // Language 1 is the yardstick: a text equal to its text counts as untranslated. It is
        // skipped itself, since it would be compared with itself.
        if (lang.code_ != 1) {
            EXPECT_NE(keyboard, tables.TextTbl().GetText(1, KeyHint::kKeyboardKey)) << lang.enumString_;
            EXPECT_NE(pad, tables.TextTbl().GetText(1, KeyHint::kGamepadKey)) << lang.enumString_;
        }
    }
}

TEST(KeyHintTexts, OnATouchScreenEveryLanguageNamesGesturesAndNoKey) {
    engine::Resources::SetRoot(TORELLO_DEFAULT_ASSETS_DIR);
    TableManager tables;
    tables.LoadTables();
    engine::Resources::SetRoot("");
    for (const LanguageData& lang : tables.LanguageTbl().LanguageList()) {
        const std::string touch = tables.TextTbl().GetText(lang.code_, KeyHint::kTouchKey);
        // An empty text would pass every "does not contain" check below, so it has to stop the
        // test here.
        ASSERT_FALSE(touch.empty()) << lang.enumString_;
        // Both spellings of Escape are searched for. Single letters such as S or W are left out,
        // because ordinary words contain them.
        for (const char* k : {"←", "→", "↓", "↑", "A D", "Esc", "Échap", "D-pad"})
            EXPECT_EQ(touch.find(k), std::string::npos) << lang.enumString_ << ": " << k;
        if (lang.code_ != 1) {
            EXPECT_NE(touch, tables.TextTbl().GetText(1, KeyHint::kTouchKey)) << lang.enumString_;
        }
    }
    // A touch screen never names the keyboard's keys; a controller in use is still named.
    EXPECT_EQ(KeyHint::KeyFor(engine::InputDevice::Pointer, true), std::string(KeyHint::kTouchKey));
    EXPECT_EQ(KeyHint::KeyFor(engine::InputDevice::Keyboard, true), std::string(KeyHint::kTouchKey));
    EXPECT_EQ(KeyHint::KeyFor(engine::InputDevice::Gamepad, true), std::string(KeyHint::kGamepadKey));
    // Without a touch screen the pointer has no text of its own and gets the keyboard's.
    EXPECT_EQ(KeyHint::KeyFor(engine::InputDevice::Pointer, false), std::string(KeyHint::kKeyboardKey));
}

// There is no SetUp here: each test calls Start itself, because the number of games played has to
// be known before the scene loads.
class PlayHintTest : public StageScreenTest {
  protected:
    engine::Display display;
    QuestManager quests;

    void TearDown() override {
        display.Close();
        // The bound roots point at `quests`, a member that dies with the fixture, so they are
        // replaced by empty ones first.
        BindMenuRoots(MenuRoots{});
    }
    // Sets the game count and binds the roots before Load, so the scene is built with them in
    // place. It returns void because ASSERT_TRUE needs that.
    void Start(int gamesPlayed) {
        quests.gameCount_ = gamesPlayed;
        MenuRoots roots;
        roots.questManager = &quests;
        BindMenuRoots(roots);
        Load();
        engine::DisplayOptions o;
        o.headless = true;
        o.width = 720;
        o.height = 1280;
        ASSERT_TRUE(display.Open(rt, o));
        engine::Input::Reset();
        Frames(3);
    }
    // Looks the hint up anew on each call and gives null when the scene has none; Shown
    // dereferences the result, so check it first.
    KeyHint* Hint() const { return engine::FindObjectOfType<KeyHint>(); }
    // The text's key, not the translated text, so the checks hold in whatever language is set.
    std::string Shown() const { return Hint()->translator_->keyString_; }
    void Push(SDL_Event e) {
        // SDL_PushEvent copies the event and returns 1 when it is queued, 0 when it is filtered
        // out and a negative number on error. The frame after it lets the window's pump take the
        // event.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        Frame();
    }
};

TEST_F(PlayHintTest, TheFirstGamesShowTheKeysOfTheInputInUse) {
    Start(0);
    ASSERT_NE(Hint(), nullptr);
    EXPECT_EQ(Shown(), KeyHint::kKeyboardKey);
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_X;
    Push(pad);
    Frame();
    EXPECT_EQ(Shown(), KeyHint::kGamepadKey);
    // The same event is reused with only its type changed, releasing X before the key arrives.
    pad.type = SDL_CONTROLLERBUTTONUP;
    Push(pad);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LEFT;
    Push(key);
    Frame();
    EXPECT_EQ(Shown(), KeyHint::kKeyboardKey);
}

TEST_F(PlayHintTest, AfterTheFirstGamesThePlayScreenHasNoHint) {
    // The boundary: with exactly kFirstGames games already played, the hint is gone.
    Start(KeyHint::kFirstGames);
    EXPECT_EQ(Hint(), nullptr);
}

}  // namespace
