// The dialogs and the item selection: what each key changes in the records, the mixer and the
// store, and that a tap inside a dialog never reaches its backdrop.

#include <gmock/gmock.h>

#include "ScreenFixture.h"
#include "data/IUiTranslatorManager.h"
#include "data/LoadText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/art/UiKit.h"
#include "shell/windows/ItemDescription.h"
#include "shell/windows/ItemSelectButton.h"
#include "shell/windows/KeyHint.h"
#include "shell/windows/LanguageToggle.h"
#include "shell/windows/LanguageWindow.h"
#include "shell/windows/OptionWindow.h"
#include "shell/windows/PopupWindowBackPanel.h"
#include "shell/windows/QuitWindow.h"
#include "shell/windows/RatingWindow.h"
#include "shell/windows/RewardWindow.h"
#include "shell/windows/ShopItemGroup.h"
#include "shell/windows/WindowBuilders.h"

namespace {

// Each test builds one dialog under the fixture's canvas, opens it with WindowShowHide(true) and
// then calls a key's handler, flips a toggle or taps a screen point. The effect is read back from
// the records the dialogs share: the player, the settings, the mixer, the preference store and the
// fixture's counters. The item selection also needs Init after it is shown, which OpenShop does
// before running one frame. Two kinds of test go beyond the handlers: the version line test
// compares rectangles in world space, and the backdrop tests send real taps to see which object
// receives them.
class WindowsTest : public ScreenFixture {
  protected:
    // AddGold takes a change and not a balance, so the difference is passed: from 100 to a target
    // of 250 it is +150. The balance ends at the target whatever the player held before.
    void SetGold(int gold) { player.AddGold(gold - player.Gold(), false); }

    // Tests that depend on the balance call SetGold before this, so the gold is in place when Init
    // runs.
    ShopItemGroup* OpenShop() {
        ShopItemGroup* shop = BuildShopItemGroup(*canvasObj);
        shop->WindowShowHide(true);
        shop->Init();
        rt.Step(0.016);
        return shop;
    }
    // The key of an item by its price in the shipped item table.
    ItemSelectButton* ByPrice(ShopItemGroup* shop, int price) {
        // The first match wins, so a price used here has to belong to one item only. ADD_FAILURE
        // records a miss because the ASSERT macros return without a value and cannot be used in a
        // function that returns a pointer.
        for (ItemSelectButton* b : shop->shopItemList_) {
            if (b->itemData().price_ == price) return b;
        }
        ADD_FAILURE() << "no item priced " << price;
        return nullptr;
    }
    float Mixer(const char* parameter) {
        // The start value 1 is neither of the levels the tests expect, -80 or 0, so a parameter
        // that GetFloat leaves unwritten cannot pass for a switched one.
        float v = 1;
        mixer.GetFloat(parameter, v);
        return v;
    }
};

// With 250 gold, items priced 180 and 120: the first leaves 70 and the second cannot be bought
// until the first is put back.
TEST_F(WindowsTest, RemainingGoldDecidesWhatCanStillBeChosen) {
    SetGold(250);
    ShopItemGroup* shop = OpenShop();
    ItemSelectButton* big = ByPrice(shop, 180);
    ItemSelectButton* other = ByPrice(shop, 120);
    EXPECT_TRUE(big->LooksEnabled());
    EXPECT_TRUE(other->LooksEnabled());
    big->OnItemSelectButtonClick();
    EXPECT_TRUE(big->IsSelected);
    EXPECT_TRUE(big->checkMark_->activeSelf());
    EXPECT_EQ(shop->RemainGold(), 70);
    EXPECT_FALSE(other->LooksEnabled());
    // The handler is called directly, so the refusal has to come from the handler itself: 70 gold
    // is left and this item costs 120.
    other->OnItemSelectButtonClick();
    EXPECT_FALSE(other->IsSelected);
    EXPECT_FALSE(other->checkMark_->activeSelf());
    big->OnItemSelectButtonClick();
    EXPECT_FALSE(big->IsSelected);
    EXPECT_TRUE(other->LooksEnabled());
    EXPECT_EQ(shop->remainGold_->text, "250");
}

TEST_F(WindowsTest, AChosenItemKeepsTheEnabledTintBelowItsOwnPrice) {
    SetGold(270);
    ShopItemGroup* shop = OpenShop();
    ItemSelectButton* dear = ByPrice(shop, 220);
    dear->OnItemSelectButtonClick();
    // 270 - 220 leaves 50, which is less than the chosen item's own price and less than the 60 of
    // the cheapest item checked below. The chosen one must keep its enabled tint, since it can
    // still be put back, while the 60 item turns to the disabled one.
    EXPECT_EQ(shop->RemainGold(), 50);
    EXPECT_TRUE(dear->LooksEnabled());
    EXPECT_EQ(dear->GetComponent<engine::Image>()->color, dear->enabledColor_);
    EXPECT_EQ(ByPrice(shop, 60)->GetComponent<engine::Image>()->color, ByPrice(shop, 60)->disabledColor_);
}

TEST_F(WindowsTest, TouchingAnItemShowsItsDescriptionEvenWhenItCannotBeBought) {
    SetGold(0);
    ShopItemGroup* shop = OpenShop();
    ItemSelectButton* b = ByPrice(shop, 200);
    // With no gold the click chooses nothing, yet it still fills in the description and takes the
    // hint away.
    b->OnItemSelectButtonClick();
    EXPECT_FALSE(b->IsSelected);
    EXPECT_EQ(shop->itemDesc_->desc_->text, "Wild rings appear. They match any color.");
    EXPECT_FALSE(shop->itemDesc_->hint_->gameObject().activeSelf());
}

TEST_F(WindowsTest, ContentHeightHoldsEveryRowOfTwo) {
    ShopItemGroup* shop = OpenShop();
    auto height = [&] { return shop->content_->GetComponent<engine::RectTransform>()->Size().y; };
    EXPECT_FLOAT_EQ(height(), 4 * 160.0f);  // the eight shipped items
    shop->SetContentHeight(5);
    // An odd item takes a row of its own: 5 items need 3 rows of 160, which is 480. Going back to
    // 4 items gives 2 rows and 320, so the height shrinks as well as grows.
    EXPECT_FLOAT_EQ(height(), 480.0f);
    shop->SetContentHeight(4);
    EXPECT_FLOAT_EQ(height(), 320.0f);
}

TEST_F(WindowsTest, ReadyWithNothingChosenEmptiesTheListAndPaysNothing) {
    SetGold(500);
    ASSERT_TRUE(player.AddItem(*tables.ItemTbl().GetItemData(1)));  // left over from an earlier game
    ShopItemGroup* shop = OpenShop();
    shop->OnReadyButtonClick();
    EXPECT_TRUE(player.SelectedItemList().empty());
    // The 60 gone from 500 was paid when AddItem put the left-over item in the list. Ready drops
    // that item without charging for it again and without giving the gold back.
    EXPECT_EQ(player.Gold(), 440);
}

TEST_F(WindowsTest, ReadyPaysTheChosenItemsAndStoresThePlayer) {
    SetGold(1000);
    ShopItemGroup* shop = OpenShop();
    ByPrice(shop, 180)->OnItemSelectButtonClick();
    ByPrice(shop, 120)->OnItemSelectButtonClick();
    EXPECT_EQ(player.Gold(), 1000);  // nothing is paid before Ready
    shop->OnReadyButtonClick();
    // 1000 - 180 - 120 = 700, taken in one go by Ready.
    EXPECT_EQ(player.Gold(), 700);
    ASSERT_EQ(player.SelectedItemList().size(), 2u);
    // A second store opened on the same file sees what was written there, not what the game's own
    // store holds in memory. The check looks for the digits of the new balance, so it does not
    // depend on the layout of the stored record.
    engine::PreferenceStore reader;
    ASSERT_TRUE(reader.Open(dir / "prefs.sqlite3"));
    EXPECT_THAT(reader.GetString("player", ""), ::testing::HasSubstr("700"));
}

TEST_F(WindowsTest, ReopeningShowsEveryItemUnchosen) {
    SetGold(1000);
    ShopItemGroup* shop = OpenShop();
    ByPrice(shop, 180)->OnItemSelectButtonClick();
    // The item was chosen but never confirmed with Ready, so closing and reopening has to forget
    // it. Both the marks on the items and the price sum are checked, because a stale sum would
    // lower the gold shown as remaining.
    shop->WindowShowHide(false);
    shop->WindowShowHide(true);
    shop->Init();
    rt.Step(0.016);
    for (ItemSelectButton* b : shop->shopItemList_) EXPECT_FALSE(b->IsSelected);
    EXPECT_EQ(shop->GetPriceSumOfSelectedItem(), 0);
}

TEST_F(WindowsTest, MusicAndSoundSwitchTheMixerBetweenSilentAndFull) {
    OptionWindow* w = BuildOptionWindow(*canvasObj);
    w->WindowShowHide(true);
    w->OnMusicButtonClick();
    EXPECT_FALSE(setting.music_);
    // The setting, the mixer level and the icon have to change together; -80 is the silent level
    // and 0 the full one.
    EXPECT_FLOAT_EQ(Mixer("AudioMusic"), -80.0f);
    EXPECT_EQ(w->musicButtonIcon_->sprite, w->musicOff_);
    w->OnMusicButtonClick();
    EXPECT_FLOAT_EQ(Mixer("AudioMusic"), 0.0f);
    EXPECT_EQ(w->musicButtonIcon_->sprite, w->musicOn_);
    w->OnSoundEffectButtonClick();
    EXPECT_FALSE(setting.soundFx_);
    EXPECT_FLOAT_EQ(Mixer("AudioEffect"), -80.0f);
    EXPECT_EQ(w->soundFxButtonIcon_->sprite, w->soundFxOff_);
}

TEST_F(WindowsTest, TheDefaultSensitivityHasItsSwitchOnAtFirst) {
    OptionWindow* w = BuildOptionWindow(*canvasObj);
    w->WindowShowHide(true);
    ASSERT_EQ(w->touchToggleList_.size(), w->touchValue_.size());
    for (size_t i = 0; i < w->touchValue_.size(); ++i) {
        // The comparison is exact, so a switch is expected on only if the setting holds the very
        // value of its step.
        EXPECT_EQ(w->touchToggleList_[i]->isOn(), w->touchValue_[i] == setting.flickSensitivity_) << i;
    }
}

TEST_F(WindowsTest, ASensitivityBetweenTheStepsLeavesTheSwitchesAsTheyWere) {
    OptionWindow* w = BuildOptionWindow(*canvasObj);
    w->WindowShowHide(true);
    w->touchToggleList_[2]->SetIsOn(true);
    // The record is written directly, past the switches. On reopening, 1.7 equals none of the
    // steps, so nothing is switched and the third one, set above, stays on.
    setting.flickSensitivity_ = 1.7f;
    w->WindowShowHide(false);
    w->WindowShowHide(true);
    EXPECT_TRUE(w->touchToggleList_[2]->isOn());
    EXPECT_FALSE(w->touchToggleList_[1]->isOn());
}

TEST_F(WindowsTest, SensitivitySwitchesSetTheSettingAndAStrayIndexTakesTheMiddle) {
    OptionWindow* w = BuildOptionWindow(*canvasObj);
    w->WindowShowHide(true);
    w->touchToggleList_[0]->SetIsOn(true);
    EXPECT_FLOAT_EQ(setting.flickSensitivity_, w->touchValue_[0]);
    // 7 lies past the end of the steps and -1 before the start. Both must fall back to index 1,
    // the middle step, instead of being used to index the list.
    w->OnFlickSensitivityToggleClick(7);
    EXPECT_FLOAT_EQ(setting.flickSensitivity_, w->touchValue_[1]);
    w->OnFlickSensitivityToggleClick(-1);
    EXPECT_FLOAT_EQ(setting.flickSensitivity_, w->touchValue_[1]);
}

TEST_F(WindowsTest, CloudCopySwitchFlipsTheSettingAndItsIcon) {
    OptionWindow* w = BuildOptionWindow(*canvasObj);
    w->WindowShowHide(true);
    // The click flips the setting, so the checks below hold only if it starts switched on.
    ASSERT_TRUE(setting.iCloudSave_);
    w->OnICloudButtonClick();
    EXPECT_FALSE(setting.iCloudSave_);
    EXPECT_EQ(w->iCloudButtonIcon_->sprite, w->iCloudOff_);
    // Of the two platform sets of objects, this build shows the Android one.
    for (engine::GameObject* o : w->showISO_) EXPECT_FALSE(o->activeSelf());
    for (engine::GameObject* o : w->showAndroid_) EXPECT_TRUE(o->activeSelf());
}

// The box a widget's ink takes in world space: an image its rectangle, a text the size its lines
// take, placed in its rectangle as its alignment says.
struct Box {
    // y grows upwards here: y0 is the bottom edge and y1 the top.
    float x0, y0, x1, y1;
    // The comparisons are strict, so boxes that merely share an edge do not meet: 0 to 10 and 10
    // to 20 stay apart.
    bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
Box InkBox(engine::Graphic* g) {
    // Corner 0 is the bottom left and corner 2 the top right.
    const auto c = g->gameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
    Box b{c[0].x, c[0].y, c[2].x, c[2].y};
    auto* text = dynamic_cast<engine::Text*>(g);
    if (!text) return b;
    const engine::Vector2 size = g->gameObject().GetComponent<engine::RectTransform>()->Size();
    // PreferredSize is in the rectangle's own units while the corners are in world units. A
    // rectangle 100 wide that spans 50 in the world gives 0.5, so ink 40 wide becomes 20. A zero
    // width would divide by zero, so it takes 1. The same factor serves the height, which presumes
    // equal scaling on both axes.
    const float scale = size.x > 0 ? (b.x1 - b.x0) / size.x : 1.0f;
    const engine::Vector2 ink = text->PreferredSize();
    const float w = ink.x * scale, h = ink.y * scale;
    // The alignment value counts row by row: the remainder by 3 gives left, centre or right, and
    // the quotient top, middle or bottom. For 4, the very middle, ink of 40 by 20 in a box of 100
    // by 50 has its left edge at 30 and its top at 35. Ink wider than its rectangle sticks out and
    // is measured that way: 120 in 100 starts at -10.
    const int a = static_cast<int>(text->alignment);
    const float left = a % 3 == 0 ? b.x0 : a % 3 == 1 ? (b.x0 + b.x1 - w) / 2 : b.x1 - w;
    const float top = a / 3 == 0 ? b.y1 : a / 3 == 1 ? (b.y0 + b.y1 + h) / 2 : b.y0 + h;
    return {left, top - h, left + w, top};
}

// The version line stands alone at the option window's foot: in every language, with the
// keyboard's or the controller's hint, no other text or picture of the window touches it.
TEST_F(WindowsTest, NothingInTheOptionWindowTouchesTheVersionText) {
    const LanguageTable& languages = tables.LanguageTbl();
    ASSERT_EQ(languages.Count(), 11);
    for (const LanguageData& lang : languages.LanguageList()) {
        SetLanguage(lang.code_);
        OptionWindow* w = BuildOptionWindow(*canvasObj);
        w->WindowShowHide(true);
        rt.Step(0.016);
        engine::GameObject* panel = canvasObj->Find("OptionWindow/Panel");
        ASSERT_NE(panel, nullptr);
        engine::Text* version = panel->Find("Version")->GetComponent<engine::Text>();
        ASSERT_TRUE(version->gameObject().activeInHierarchy());
        engine::Text* hint = panel->Find("KeyHint")->GetComponent<engine::Text>();
        for (const char* key : {KeyHint::kKeyboardKey, KeyHint::kGamepadKey}) {
            // Writing the text directly lets both hints be measured without a keyboard or
            // controller being used.
            hint->text = tables.TextTbl().GetText(lang.code_, key);
            const Box v = InkBox(version);
            for (engine::Graphic* g : panel->GetComponentsInChildren<engine::Graphic>()) {
                // The panel's own picture lies behind the version text and would meet it every
                // time, and a fully transparent graphic leaves no ink.
                if (g == version || &g->gameObject() == panel || g->DrawColor().a <= 0.0f) continue;
                EXPECT_FALSE(InkBox(g).Meets(v)) << lang.enumString_ << " " << key << ": "
                                                 << g->gameObject().name() << " touches the version";
            }
            // And the panel holds the version whole.
            const Box p = InkBox(panel->GetComponent<engine::Image>());
            EXPECT_TRUE(v.x0 >= p.x0 && v.x1 <= p.x1 && v.y0 >= p.y0 && v.y1 <= p.y1) << lang.enumString_;
        }
        // The window has to be gone before the next language builds another of the same name,
        // since the panel is looked up by its path.
        engine::GameObject::Destroy(canvasObj->Find("OptionWindow"));
        rt.Step(0.016);
    }
}

// The canvas as the language window's translator manager.
struct Labels : IUiTranslatorManager {
    engine::GameObject* root = nullptr;
    std::vector<UiTranslator*> GetAllUiTranslator() override {
        // The translators are collected afresh on each call, so labels created after the manager
        // was set are found too.
        return root->GetComponentsInChildren<UiTranslator>();
    }
};

TEST_F(WindowsTest, ChoosingALanguageReTranslatesTheCanvasAtOnce) {
    OptionWindow* option = BuildOptionWindow(*canvasObj);
    LanguageWindow* language = BuildLanguageWindow(*canvasObj);
    option->languageWindow_ = language;
    Labels labels;
    labels.root = canvasObj;
    // The window is given the address of a local object, so labels has to exist for as long as the
    // window may ask for translators.
    language->uiTranslatorManager_ = &labels;
    option->WindowShowHide(true);
    option->OnLangueageButtonClick();
    rt.Step(0.016);
    ASSERT_TRUE(language->IsActive());
    ASSERT_EQ(language->languageButtonList_.size(), 11u);
    auto* musicLabel = canvasObj->Find("OptionWindow/Panel/MusicLabel")->GetComponent<engine::Text>();
    EXPECT_EQ(musicLabel->text, "Music");
    // The second toggle is Korean (code 2), in table order.
    language->languageButtonList_[1]->GetComponent<engine::Toggle>()->SetIsOn(true);
    // No frame is run after the toggle is switched, so the setting, the label and the current
    // language must all have changed inside SetIsOn.
    EXPECT_EQ(setting.language_, 2);
    EXPECT_EQ(musicLabel->text, "음악");
    EXPECT_EQ(Quillon::Kestrel::Util::Localization::Instance().CurrentLanguage(), "Korean");
    EXPECT_TRUE(language->languageButtonList_[1]->GetComponent<engine::Toggle>()->isOn());
    EXPECT_FALSE(language->languageButtonList_[0]->GetComponent<engine::Toggle>()->isOn());
}

TEST_F(WindowsTest, TheListMarksTheCurrentLanguageAndIsRebuiltOnEachOpening) {
    setting.language_ = 8;
    LanguageWindow* language = BuildLanguageWindow(*canvasObj);
    language->WindowShowHide(true);
    rt.Step(0.016);
    // The buttons follow the table order, so code 8 sits at index 7.
    auto* fr = language->languageButtonList_[7];
    EXPECT_TRUE(fr->GetComponent<engine::Toggle>()->isOn());
    EXPECT_EQ(fr->GetComponent<LanguageToggle>()->label_->text, "Français");
    language->WindowShowHide(false);
    language->WindowShowHide(true);
    rt.Step(0.016);
    EXPECT_EQ(language->languageButtonList_.size(), 11u);
    // After a second opening the list and the children of the content must both hold 11 and not
    // 22, which shows that the old toggles were removed from both. The frame before this lets the
    // rebuilt list settle.
    EXPECT_EQ(language->content_->ChildCount(), 11u);
}

TEST_F(WindowsTest, ADisabledLanguageGetsNoToggleButStillCountsTowardTheHeight) {
    TableManager custom;
    ASSERT_TRUE(
        LoadText(const_cast<LanguageTable&>(custom.LanguageTbl()),
                 "Code\tLanguage\tEnumString\tEnable\n1\tEnglish\tEnglish\tTrue\n2\t한국어\tKorean\tTrue\n"
                 "3\t日本語\tJapanese\tFalse\n4\tEspañol\tSpanish\tTrue\n5\tDeutsch\tGerman\tTrue\n",
                 "LanguageTbl"));
    // Only the tables are exchanged; the other roots stay those of the fixture. They are bound
    // before the window is built, so that it works from the five custom rows.
    MenuRoots roots = Roots();
    roots.tables = &custom;
    BindMenuRoots(roots);
    LanguageWindow* language = BuildLanguageWindow(*canvasObj);
    language->WindowShowHide(true);
    // Four toggles alone would fit in two rows. The height checked below needs three, because the
    // disabled row is still counted: 5 at two a row rounds up to 3.
    EXPECT_EQ(language->languageButtonList_.size(), 4u);
    // Five rows, two a row: three rows of the builder's height.
    EXPECT_FLOAT_EQ(language->content_->GetComponent<engine::RectTransform>()->Size().y,
                    3 * language->languageToggleHeight_);
    // The gap and the frame count twice because the frame runs along both the upper and the lower
    // side.
    EXPECT_GE(language->languageToggleHeight_,
              70.0f + 2 * (engine::Selectable::kFocusFrameGap + engine::Selectable::kFocusFrameWidth))
        << "a language's focus frame keeps clear of the next row";
}

TEST_F(WindowsTest, RatingYesMarksRatedAndNoCountsARefusal) {
    RatingWindow* w = BuildRatingWindow(*canvasObj);
    w->WindowShowHide(true);
    w->OnNoButtonClick();
    EXPECT_EQ(player.ratingManager_.RefuseCount(), 1);
    EXPECT_FALSE(w->IsActive());
    // A refusal closes the window but does not rule out a later yes, so the same window is opened
    // again for the second answer.
    w->WindowShowHide(true);
    w->OnYesButtonClick();
    EXPECT_TRUE(player.ratingManager_.IsRating());
    EXPECT_FALSE(w->IsActive());
}

TEST_F(WindowsTest, QuitEndsTheApplication) {
    QuitWindow* w = BuildQuitWindow(*canvasObj);
    w->WindowShowHide(true);
    w->OnQuitButtonClick();
    EXPECT_EQ(quits, 1);
}

TEST_F(WindowsTest, RewardAmountPicksTheGoldPileBySize) {
    RewardWindow* w = BuildRewardWindow(*canvasObj);
    w->RewardEventHandler(RewardWindow::RewardType::None, 123456);
    EXPECT_EQ(w->name_->text, "123,456");
    EXPECT_EQ(w->title_->text, "");
    // 123,456 falls in the same size band as 100,000, so the two share a picture, while 99 belongs
    // to another band.
    EXPECT_EQ(w->icon_->sprite, GoldIconOf(100000));
    EXPECT_NE(w->icon_->sprite, GoldIconOf(99));
}

// A tap on the dialog itself, its title text or its bare panel, never runs the backdrop's action;
// only a tap on the bare backdrop does.
TEST_F(WindowsTest, OnlyATapOnTheBareBackdropRunsItsAction) {
    QuitWindow* w = BuildQuitWindow(*canvasObj);
    w->WindowShowHide(true);
    // A frame has to run before the taps, so that the window just opened is in place to receive
    // them.
    rt.Step(0.016);
    auto* back = w->gameObject().parent()->GetComponent<PopupWindowBackPanel>();
    int runs = 0;
    // The counter is added after the handlers already there, so the dialog's own closing still
    // runs. That is why the last tap both counts one run and hides the window.
    back->eventHandler_.push_back([&] { ++runs; });
    Tap(360, 640 - 50);   // the message text on the panel
    Tap(200, 640 + 60);   // bare panel between the keys
    Tap(360, 640 - 200);  // the title bar
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(w->IsActive());
    Tap(360, 100);  // the backdrop above the panel
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(w->IsActive());
}

TEST_F(WindowsTest, AKeyInsideADialogTakesTheTapFromTheBackdrop) {
    QuitWindow* w = BuildQuitWindow(*canvasObj);
    w->WindowShowHide(true);
    rt.Step(0.016);
    auto* back = w->gameObject().parent()->GetComponent<PopupWindowBackPanel>();
    int runs = 0;
    back->eventHandler_.push_back([&] { ++runs; });
    // Clicks are compared with the count taken just before the tap, so earlier ones do not matter.
    const int clicksBefore = clicks;
    Tap(360 - 136, 640 + 140);  // the quit key
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(clicks, clicksBefore + 1);
    // The key consumes the tap: one quit, one click and nothing passed on to the backdrop behind
    // it.
    EXPECT_EQ(runs, 0);
}

}  // namespace
