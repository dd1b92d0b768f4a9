// The SDK's language button over the shipped language resources: it follows the current
// language, switches and keeps it on a click, and does nothing when already on or when the
// language has no resource.

#include "ScreenFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kestrel/util/LanguageButton.h"
#include "kestrel/util/Localization.h"
#include "shell/art/UiKit.h"

namespace {

using Quillon::Kestrel::Util::LanguageButton;
using Quillon::Kestrel::Util::Localization;

// Each test loads a language, makes its buttons and runs one frame before it reads their state.
// The base fixture resets the localization, so no choice carries over from an earlier test.
class LanguageButtonTest : public ScreenFixture {
  protected:
    // Wires a button by hand, with all fields set before the first frame runs. The language's own
    // name is not passed in, so the name the tests find in the label comes from the component.
    LanguageButton* Make(const std::string& language) {
        engine::GameObject* o = UiKit::Node(canvasObj, language, {200, 80});
        auto* img = o->AddComponent<engine::Image>();
        o->AddComponent<engine::Button>();
        auto* b = o->AddComponent<LanguageButton>();
        b->image = img;
        b->spriteOn = on;
        b->spriteOff = off;
        b->language = language;
        b->textName = UiKit::Label(o, "Name", {180, 60}, {0, 0}, {});
        return b;
    }
    // Two different icons, so that comparing the image's sprite tells on from off.
    engine::Sprite on = MenuArt::IconSprite(MenuArt::Icon::Check);
    engine::Sprite off = MenuArt::IconSprite(MenuArt::Icon::Close);
};

TEST_F(LanguageButtonTest, FollowsTheCurrentLanguageAndKeepsTheChoice) {
    ASSERT_TRUE(Localization::Instance().Load("English", false));
    LanguageButton* en = Make("English");
    LanguageButton* ko = Make("Korean");
    int toggles = 0;
    // Counts only the Korean button's events. The total of one after the first press also shows
    // that the opening frame raised none.
    ko->OnToggle.Subscribe([&](bool isOn) {
        EXPECT_TRUE(isOn);
        ++toggles;
    });
    rt.Step(0.016);
    EXPECT_TRUE(en->isOn());
    EXPECT_FALSE(ko->isOn());
    EXPECT_EQ(ko->textName->text, "한국어");
    EXPECT_EQ(ko->image->sprite, off);

    ko->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(Localization::Instance().CurrentLanguage(), "Korean");
    EXPECT_TRUE(ko->isOn());
    // The English button was never pressed; it goes off because the current language changed.
    EXPECT_FALSE(en->isOn());
    EXPECT_EQ(toggles, 1);
    // A second store opened on the same file shows that the choice was written there and is not
    // just held in memory.
    engine::PreferenceStore reader;
    ASSERT_TRUE(reader.Open(dir / "sdk.sqlite3"));
    EXPECT_EQ(reader.GetString("SelectedLanguage", ""), "Korean");

    // Already on: nothing happens.
    ko->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(ko->isOn());
}

TEST_F(LanguageButtonTest, ALanguageWithoutResourceStaysOff) {
    ASSERT_TRUE(Localization::Instance().Load("English", false));
    // The label still reads "ไทย" at the end, so a button can name its language without a resource
    // for it.
    LanguageButton* th = Make("Thai");
    rt.Step(0.016);
    th->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(th->isOn());
    EXPECT_EQ(Localization::Instance().CurrentLanguage(), "English");
    EXPECT_EQ(th->textName->text, "ไทย");
}

}  // namespace
