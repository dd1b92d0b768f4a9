/*
 * Builds the menu dialogs on a given canvas: options, language, quit, rating, reward and item
 * shop. Each builder makes a UiKit dialog, adds the window component to its panel, links the
 * widgets the window works with, ties the keys to the window's methods and returns the window with
 * its root hidden. The windows hold the behaviour; the code here holds layout, wiring and starting
 * values. Click handlers keep an engine::Ref to their window and test it before use. The returned
 * pointers are borrowed, since the component belongs to the panel it was added to.
 */
#include "shell/windows/WindowBuilders.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "kestrel/util/Localize.h"
#include "shell/art/GameArt.h"
#include "shell/art/UiKit.h"
#include "shell/mainmenu/StartButton.h"
#include "shell/windows/ItemDescription.h"
#include "shell/windows/ItemSelectButton.h"
#include "shell/windows/KeyHint.h"
#include "shell/windows/LanguageToggle.h"
#include "shell/windows/LanguageWindow.h"
#include "shell/windows/MenuRoots.h"
#include "shell/windows/OptionWindow.h"
#include "shell/windows/PopupWindowBackPanel.h"
#include "shell/windows/QuitWindow.h"
#include "shell/windows/RatingWindow.h"
#include "shell/windows/RewardWindow.h"
#include "shell/windows/ShopItemGroup.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using MenuArt::Icon;
namespace Palette = MenuArt::Palette;
using UiKit::LabelStyle;

// Ties a dialog's close key and its backdrop to the window's hide.
template <class W>
void WireClose(const UiKit::Dialog& d, W* window, bool backdropCloses = true) {
    // Captured in place of the raw pointer: the handlers live in the dialog's widgets, and the
    // test in them turns a late call into nothing.
    engine::Ref<W> w(window);
    UiKit::OnClick(d.close, [w] {
        if (W* win = w.Get()) win->WindowShowHide(false);
    });
    // With false, only the close key hides the window and the backdrop gets no handler from here.
    if (backdropCloses) {
        d.backPanel->eventHandler_.push_back([w] {
            if (W* win = w.Get()) win->WindowShowHide(false);
        });
    }
}

// Runs a window's method when the key is clicked. The method is called through a member pointer
// with no arguments, so one that needs an argument has to be wired with a lambda of its own, as
// the sensitivity switches are.
template <class W, class F>
void Bind(const UiKit::Key& key, W* window, F method) {
    engine::Ref<W> w(window);
    UiKit::OnClick(key, [w, method] {
        if (W* win = w.Get()) (win->*method)();
    });
}

// A key that is a picture of its own (the game's round switches).
UiKit::KeyFace PictureFace(const engine::Sprite& sprite) {
    return {sprite, Color::White(), false, true};
}

// The sunken well the menus' lists scroll in.
UiKit::KeyFace Well() {
    return {MenuArt::PanelInset(), Palette::PanelInset, true};
}

// Style for running text: it wraps, so a longer translation can take more lines inside its box.
LabelStyle Body(float size = UiKit::kBodySize) {
    LabelStyle st;
    st.fontSize = size;
    st.color = Palette::Ink;
    st.wrap = true;
    return st;
}

// Style for short labels, bold and in the softer ink. Wrapping is left at the style's default, and
// the key hint turns it on for itself.
LabelStyle Caption(float size = UiKit::kSmallSize) {
    LabelStyle st;
    st.fontSize = size;
    st.color = Palette::InkSoft;
    st.bold = true;
    return st;
}

// A switch of the sensitivity row: a light well, blue with a check while on.
engine::Toggle* SensitivityToggle(GameObject* parent, const std::string& name, Vector2 pos,
                                  const std::string& key) {
    GameObject* o = UiKit::Node(parent, name, {176, 84}, pos);
    auto* bg = UiKit::AddImage(o, MenuArt::PanelInset(), Palette::PanelInset, true);
    auto* toggle = o->AddComponent<engine::Toggle>();
    toggle->targetGraphic = bg;
    GameObject* on = UiKit::Node(o, "On", {176, 84}, {0, 0});
    auto* onImg = UiKit::AddImage(on, MenuArt::GameButton(Palette::Blue), Color::White(), true);
    // The lit face covers the whole well. It takes no raycasts, so a tap on it lands on the well,
    // which carries the toggle.
    onImg->raycastTarget = false;
    toggle->graphic = onImg;
    LabelStyle st = Caption(28);
    st.color = Palette::Ink;
    engine::Text* label = UiKit::Label(o, "Label", {150, 60}, {0, 0}, st, key);
    UiKit::FollowToggle(toggle, label, Palette::Light, Palette::InkSoft);
    // Starts off without raising a change, so building a switch never looks like a choice by the
    // player.
    toggle->SetIsOnWithoutNotify(false);
    return toggle;
}

}  // namespace

// The language window is passed in and only linked here, so it has to be built before this one if
// the language key is to have a window to open.
OptionWindow* BuildOptionWindow(GameObject& canvas, LanguageWindow* languageWindow) {
    UiKit::Dialog d =
        UiKit::MakeDialog(canvas, "OptionWindow", {620, 860}, "option.title", {0, 0}, UiKit::MenuDialog());
    auto* w = d.panel->AddComponent<OptionWindow>();
    w->languageWindow_ = languageWindow;
    WireClose(d, w);

    const GameArt& art = GameArt::Instance();
    // The on and off pictures are loaded before the keys are made, because the keys below take
    // their first face from these fields.
    w->musicOn_ = art.ToggleIcon(GameArt::Toggle::Music, true);
    w->musicOff_ = art.ToggleIcon(GameArt::Toggle::Music, false);
    w->soundFxOn_ = art.ToggleIcon(GameArt::Toggle::Sound, true);
    w->soundFxOff_ = art.ToggleIcon(GameArt::Toggle::Sound, false);
    w->iCloudOn_ = art.ToggleIcon(GameArt::Toggle::Cloud, true);
    w->iCloudOff_ = art.ToggleIcon(GameArt::Toggle::Cloud, false);

    // The switches are the game's round on/off pictures themselves.
    UiKit::Key music =
        UiKit::IconButton(d.panel, "MusicButton", {140, 140}, {-130, 215}, PictureFace(w->musicOn_));
    // The window keeps the key's image next to both pictures, so the face can be changed without
    // building the key again. The other switches are linked in the same way.
    w->musicButtonIcon_ = music.image;
    Bind(music, w, &OptionWindow::OnMusicButtonClick);
    music.button->defaultFocus = 1;  // the keys' focus opens on the first setting, not on close
    UiKit::Label(d.panel, "MusicLabel", {240, 44}, {-130, 116}, Caption(28), "option.music");

    UiKit::Key sound =
        UiKit::IconButton(d.panel, "SoundButton", {140, 140}, {130, 215}, PictureFace(w->soundFxOn_));
    w->soundFxButtonIcon_ = sound.image;
    Bind(sound, w, &OptionWindow::OnSoundEffectButtonClick);
    UiKit::Label(d.panel, "SoundLabel", {240, 44}, {130, 116}, Caption(28), "option.sound");

    UiKit::Picture(d.panel, "Divider", {}, {520, 3}, {0, 80}, {0.66f, 0.73f, 0.93f, 0.35f});
    UiKit::Label(d.panel, "SensitivityLabel", {540, 48}, {0, 34}, Caption(28), "option.sensitivity");
    GameObject* steps = UiKit::Node(d.panel, "Sensitivity", {560, 90}, {0, -34});
    auto* group = steps->AddComponent<engine::ToggleGroup>();
    // The labels, the three touch values and the toggle list share one index: step 2 is "high"
    // with the value 2.0. A step added or moved in one has to be added or moved in the others.
    const char* keys[] = {"option.sensitivity.low", "option.sensitivity.normal", "option.sensitivity.high"};
    // The middle step is the settings' default, so one switch is on at first.
    w->touchValue_ = {1.0f, 1.5f, 2.0f};
    // The switches sit at x -186, 0 and 186. Each is 176 wide, which leaves gaps of 10 and a row
    // of 548 inside the 560 wide node.
    for (int i = 0; i < 3; ++i) {
        engine::Toggle* t =
            SensitivityToggle(steps, std::string("Step") + std::to_string(i), {(i - 1) * 186.0f, 0}, keys[i]);
        t->SetGroup(group);
        engine::Ref<OptionWindow> win(w);
        t->onValueChanged.Subscribe([win, i](bool isOn) {
            // Moving from one step to another changes two switches, the one going off and the one
            // coming on. Acting only on the one coming on gives one click sound and one new
            // setting.
            if (!isOn) return;
            if (OptionWindow* o = win.Get()) {
                o->SfxNormalButtonSound();
                o->OnFlickSensitivityToggleClick(i);
            }
        });
        w->touchToggleList_.push_back(t);
    }

    UiKit::Key lang =
        UiKit::TextButton(d.panel, "LanguageButton", {460, 104}, {0, -160}, UiKit::MenuKey(Palette::Blue),
                          "option.language", MenuArt::IconSprite(Icon::Globe));
    Bind(lang, w, &OptionWindow::OnLangueageButtonClick);

    // The cloud-copy switch belongs to iOS; this build plays the Android role and shows its version.
    UiKit::Key cloud =
        UiKit::TextButton(d.panel, "ICloudButton", {460, 96}, {0, -270}, UiKit::MenuKey(Palette::Blue),
                          "option.cloudcopy", MenuArt::IconSprite(Icon::CloudOn));
    // The icon given above makes sure the key has an icon image; its sprite is then replaced by
    // the game's own cloud picture, which the window holds in an on and an off form.
    cloud.icon->sprite = w->iCloudOn_;
    w->iCloudButtonIcon_ = cloud.icon;
    Bind(cloud, w, &OptionWindow::OnICloudButtonClick);
    w->showISO_.push_back(cloud.obj);
    // Analytics stay in the data folder; the player can turn them off.
    UiKit::Key analytics =
        UiKit::TextButton(d.panel, "AnalyticsButton", {460, 80}, {0, -256}, UiKit::MenuKey(Palette::Teal, 28),
                          "option.analytics", MenuArt::IconSprite(Icon::Check));
    w->analyticsOn_ = MenuArt::IconSprite(Icon::Check);
    w->analyticsOff_ = MenuArt::IconSprite(Icon::Close);
    w->analyticsButtonIcon_ = analytics.icon;
    Bind(analytics, w, &OptionWindow::OnAnalyticsButtonClick);
    // This key spans y -296 to -216 and the cloud key -318 to -222, so they cover the same place.
    // They are in separate lists so that one platform's keys can be shown without the other's.
    w->showAndroid_.push_back(analytics.obj);
    // The play keys of the input in use (two lines at most), then the version on a row of its own
    // at the panel's foot: nothing else reaches that row in any language.
    LabelStyle hint = Caption(20);
    hint.wrap = true;
    KeyHint::Build(d.panel, "KeyHint", {580, 56}, {0, -340}, hint);
    LabelStyle ver = Caption(22);
    // The rows at the foot, by their y ranges: the hint from -368 to -312, the version from -413
    // to -383, and the panel's edge at -430. A taller hint would use up the 15 units between the
    // first two.
    engine::Text* version = UiKit::Label(d.panel, "Version", {460, 30}, {0, -398}, ver);
    version->text = "Torello 1.0";
    w->showAndroid_.push_back(&version->gameObject());

    // The root is hidden, not just the panel, so the dim backdrop goes away with the dialog.
    d.root->SetActive(false);
    return w;
}

LanguageWindow* BuildLanguageWindow(GameObject& canvas) {
    UiKit::Dialog d =
        UiKit::MakeDialog(canvas, "LanguageWindow", {660, 820}, "", {0, 0}, UiKit::MenuDialog());
    // The title is one of the SDK's own strings: it follows the SDK's language.
    d.title->text = "Language";
    d.title->gameObject().AddComponent<Quillon::Kestrel::Util::Localize>()->Set(
        std::string("language.title"));
    auto* w = d.panel->AddComponent<LanguageWindow>();
    // The group sits on the panel, while the toggles come later from the template, which does not
    // put them into a group itself.
    d.panel->AddComponent<engine::ToggleGroup>();
    WireClose(d, w);

    // Room between the languages for the keys' focus frame, which stands a few units outside one.
    w->content_ = UiKit::ScrolledGrid(d.panel, {600, 520}, {0, -30}, 480, 20, {264, 70}, {24, 20}, 2, Well());
    w->contentColumns_ = 2;
    // Has to match the grid above: 70 for a key and 20 for the spacing. Three rows take 270 by
    // this measure. The column count likewise repeats the 2 passed to the grid.
    w->languageToggleHeight_ = 90.0f;  // a key and the room under it

    // The function dresses a bare object as one language key, adding even the RectTransform. It
    // captures nothing from this builder, so it stays usable after the builder has returned.
    w->toggleButtonPref_ = engine::Template("LanguageToggle", [](GameObject& root) {
        root.AddComponent<engine::RectTransform>()->SetSize({264, 70});
        auto* bg = UiKit::AddImage(&root, MenuArt::PanelInset(), Palette::PanelInset, true);
        auto* toggle = root.AddComponent<engine::Toggle>();
        toggle->targetGraphic = bg;
        auto* lt = root.AddComponent<LanguageToggle>();
        GameObject* on = UiKit::Node(&root, "On", {264, 70}, {0, 0});
        auto* onImg = UiKit::AddImage(on, MenuArt::GameButton(Palette::Blue), Color::White(), true);
        onImg->raycastTarget = false;
        UiKit::Picture(on, "Check", MenuArt::IconSprite(Icon::Check), {36, 36}, {-100, 0});
        toggle->graphic = onImg;
        LabelStyle st = Caption(30);
        st.color = Palette::Ink;
        lt->label_ = UiKit::Label(&root, "Label", {170, 56}, {8, 0}, st);
        UiKit::FollowToggle(toggle, lt->label_, Palette::Light, Palette::Ink);
        // Done before the handler is subscribed and without a notification, so making the list
        // cannot select a language.
        toggle->SetIsOnWithoutNotify(false);
        engine::Ref<LanguageToggle> self(lt);
        toggle->onValueChanged.Subscribe([self](bool isOn) {
            // The language left behind also reports a change when another is chosen; only the one
            // coming on may play the sound and set the language.
            if (!isOn) return;
            if (LanguageToggle* me = self.Get()) {
                me->SfxNormalButtonSound();
                me->OnLanguageToggleButtonClick();
            }
        });
    });

    d.root->SetActive(false);
    return w;
}

QuitWindow* BuildQuitWindow(GameObject& canvas) {
    UiKit::Dialog d =
        UiKit::MakeDialog(canvas, "QuitWindow", {600, 500}, "quit.title", {0, 0}, UiKit::MenuDialog());
    auto* w = d.panel->AddComponent<QuitWindow>();
    WireClose(d, w);
    UiKit::Label(d.panel, "Message", {520, 130}, {0, 50}, Body(32), "quit.message");
    // The two keys are 264 wide at x -138 and 138. They span -270 to -6 and 6 to 270, with 12
    // between them and 30 to each side of the panel.
    UiKit::Key quit = UiKit::TextButton(d.panel, "QuitButton", {264, 104}, {-138, -140},
                                        UiKit::MenuKey(Palette::Red, 34), "quit.quit");
    Bind(quit, w, &QuitWindow::OnQuitButtonClick);
    UiKit::Key more = UiKit::TextButton(d.panel, "MoreGamesButton", {264, 104}, {138, -140},
                                        UiKit::MenuKey(Palette::Blue, 34), "quit.moregames");
    Bind(more, w, &QuitWindow::OnMoreGamesButtonClick);
    d.root->SetActive(false);
    return w;
}

// Does not use WireClose, because a plain hide would leave no answer behind. The close key goes
// through the same method as the No key, which counts the refusal, saves it and hides the window.
// The backdrop is given no action here, so a stray tap beside the dialog is not counted as an
// answer.
RatingWindow* BuildRatingWindow(GameObject& canvas) {
    UiKit::Dialog d =
        UiKit::MakeDialog(canvas, "RatingWindow", {600, 560}, "rating.title", {0, 0}, UiKit::MenuDialog());
    auto* w = d.panel->AddComponent<RatingWindow>();
    // Closing without an answer is a "later".
    engine::Ref<RatingWindow> ref(w);
    UiKit::OnClick(d.close, [ref] {
        if (RatingWindow* r = ref.Get()) r->OnNoButtonClick();
    });
    for (int i = 0; i < 5; ++i) {
        // The five stars stand at x -152, -76, 0, 76 and 152. At 64 wide they have 12 between
        // them, and the middle one sits on the panel's centre line.
        UiKit::Picture(d.panel, "Star", MenuArt::IconSprite(Icon::Star), {64, 64}, {(i - 2) * 76.0f, 120},
                       Palette::Gold);
    }
    UiKit::Label(d.panel, "Message", {520, 140}, {0, -4}, Body(30), "rating.message");
    UiKit::Key yes =
        UiKit::TextButton(d.panel, "YesButton", {256, 104}, {-136, -170}, UiKit::MenuKey(Palette::Orange, 32),
                          "rating.yes", MenuArt::IconSprite(Icon::Star));
    Bind(yes, w, &RatingWindow::OnYesButtonClick);
    UiKit::Key no = UiKit::TextButton(d.panel, "NoButton", {256, 104}, {136, -170},
                                      UiKit::MenuKey(Palette::Grey, 32), "rating.no");
    Bind(no, w, &RatingWindow::OnNoButtonClick);
    no.button->defaultFocus = 1;  // Enter does not send the player to the store by surprise
    d.root->SetActive(false);
    return w;
}

// The dialog is made with an empty title key because the title depends on where the gold came
// from. The window gets the title label and both keys to choose from.
RewardWindow* BuildRewardWindow(GameObject& canvas, GoldButton* goldButton) {
    UiKit::Dialog d = UiKit::MakeDialog(canvas, "RewardWindow", {560, 640}, "", {0, 0}, UiKit::MenuDialog());
    auto* w = d.panel->AddComponent<RewardWindow>();
    // Borrowed from the screen that shows the player's gold; the window does not own it.
    w->goldButton_ = goldButton;
    w->title_ = d.title;
    w->rewardTitleKey_Ads = "reward.title.ads";
    w->rewardTitleKey_DailyLogin = "reward.title.daily";
    // The gold is taken with OK only: the close key and the backdrop are not offered.
    d.close.obj->SetActive(false);

    UiKit::Picture(d.panel, "Glow", GameArt::Instance().GoldGlow(), {300, 300}, {0, 96});
    // A starting picture only: the image is linked to the window, like the amount label below,
    // which starts without a text key.
    w->icon_ = UiKit::Picture(d.panel, "Icon", MenuArt::GoldPile(0), {240, 200}, {0, 96});
    LabelStyle amount;
    amount.fontSize = 64;
    amount.bold = true;
    amount.color = Palette::Ink;
    amount.outline = UiKit::RimOn::Light;
    w->name_ = UiKit::Label(d.panel, "Amount", {440, 84}, {0, -84}, amount);
    UiKit::Key ok = UiKit::TextButton(d.panel, "OkButton", {300, 104}, {0, -220},
                                      UiKit::MenuKey(Palette::Green), "common.ok");
    Bind(ok, w, &RewardWindow::OnOkButtonClick);
    ok.button->defaultFocus = 1;
    d.root->SetActive(false);
    return w;
}

// Wires three ways out: the close key, the backdrop and Ready. The first two go through
// OnCloseButtonClick, because a plain hide would skip the window's onClosed_ callback and the
// screen behind would not be told.
ShopItemGroup* BuildShopItemGroup(GameObject& canvas, std::function<void()> onReady) {
    UiKit::Dialog d =
        UiKit::MakeDialog(canvas, "ShopItemGroup", {660, 1120}, "shop.title", {0, -10}, UiKit::MenuDialog());
    auto* w = d.panel->AddComponent<ShopItemGroup>();
    {
        engine::Ref<ShopItemGroup> ref(w);
        // One handler serves both the close key and the backdrop, so the two cannot come to behave
        // differently.
        auto close = [ref] {
            if (ShopItemGroup* shop = ref.Get()) shop->OnCloseButtonClick();
        };
        UiKit::OnClick(d.close, close);
        d.backPanel->eventHandler_.push_back(close);
    }

    // The gold the chosen items leave.
    GameObject* left = UiKit::Node(d.panel, "GoldLeft", {600, 60}, {0, 410});
    UiKit::Label(left, "Label", {300, 50}, {-130, 0}, Caption(28), "shop.goldleft")->alignment =
        engine::TextAnchor::MiddleRight;
    UiKit::Picture(left, "Coin", MenuArt::Coin(), {44, 44}, {50, 0});
    LabelStyle gold;
    gold.fontSize = 36;
    gold.bold = true;
    gold.alignment = engine::TextAnchor::MiddleLeft;
    w->remainGold_ = UiKit::Label(left, "Value", {200, 50}, {182, 0}, gold);

    // Two cells of 282 and a gap of 12 make 576, inside the 604 wide well. A row takes 150 and 10
    // of spacing, the 160 that ShopItemGroup has as its default item height; a change here needs
    // the same change there.
    w->content_ =
        UiKit::ScrolledGrid(d.panel, {604, 520}, {0, 110}, 640, 10, {282, 150}, {12, 10}, 2, Well());

    w->shopItemPref_ = engine::Template("ShopItem", [](GameObject& root) {
        root.AddComponent<engine::RectTransform>()->SetSize({282, 150});
        // White, so that the item's enabled and disabled colours, not a tint set here, decide how
        // the key looks.
        auto* bg = UiKit::AddImage(&root, MenuArt::PanelInset(), Color::White(), true);
        auto* button = root.AddComponent<engine::Button>();
        button->targetGraphic = bg;
        auto* item = root.AddComponent<ItemSelectButton>();
        item->enabledColor_ = Color::White();
        item->disabledColor_ = {0.62f, 0.62f, 0.68f, 0.7f};
        item->icon_ = UiKit::Picture(&root, "Icon", {}, {104, 104}, {-72, 6});
        UiKit::Picture(&root, "Coin", MenuArt::Coin(), {36, 36}, {20, 6});
        LabelStyle price;
        price.fontSize = 34;
        price.bold = true;
        price.alignment = engine::TextAnchor::MiddleLeft;
        price.color = Palette::Gold;
        item->price_ = UiKit::Label(&root, "Price", {96, 50}, {90, 6}, price);
        GameObject* check = UiKit::Node(&root, "CheckMark", {54, 54}, {112, 46});
        UiKit::AddImage(check, MenuArt::Circle(), Palette::Green)->raycastTarget = false;
        UiKit::Picture(check, "Check", MenuArt::IconSprite(Icon::Check), {32, 32}, {0, 0});
        // The node holds both the green disc and the tick, so switching this one object shows or
        // hides the whole mark.
        item->checkMark_ = check;
        engine::Ref<ItemSelectButton> self(item);
        button->onClick.Subscribe([self] {
            if (ItemSelectButton* b = self.Get()) b->OnItemSelectButtonClick();
        });
    });

    GameObject* descObj = UiKit::Node(d.panel, "ItemDescription", {604, 180}, {0, -260});
    UiKit::AddImage(descObj, MenuArt::PanelInset(), Palette::PanelInset, true);
    auto* desc = descObj->AddComponent<ItemDescription>();
    desc->icon_ = UiKit::Picture(descObj, "Icon", {}, {120, 120}, {-220, 0});
    LabelStyle body = Body(28);
    body.alignment = engine::TextAnchor::MiddleLeft;
    desc->desc_ = UiKit::Label(descObj, "Text", {420, 150}, {70, 0}, body);
    // The hint takes the same box as the description, 420 by 150 at x 70, so the two are meant to
    // be shown in turn and would print over each other together.
    LabelStyle hint = Body(26);
    hint.color = Palette::InkSoft;
    hint.alignment = engine::TextAnchor::MiddleLeft;
    // A phone's player touches an item; a desktop's clicks it or picks it with the keys.
    desc->hint_ = UiKit::Label(descObj, "Hint", {420, 150}, {70, 0}, hint,
                               engine::platform::kBrowser ? "shop.hint" : "shop.hint.desktop");
    w->itemDesc_ = desc;

    UiKit::Key ready =
        UiKit::TextButton(d.panel, "ReadyButton", {440, 116}, {0, -446}, UiKit::MenuKey(Palette::Green, 44),
                          "shop.ready", MenuArt::IconSprite(Icon::Play));
    // Sits on the Ready key's own object and recolours the key's caption, with one colour for each
    // of its two states.
    auto* start = ready.obj->AddComponent<StartButton>();
    start->buttonText_ = ready.caption;
    start->buttonTextColorOn_ = Palette::Light;
    start->buttonTextColorOff_ = {1.0f, 0.93f, 0.55f, 1.0f};
    w->startButton_ = start;
    ready.button->defaultFocus = 1;  // the keys' focus opens on Ready, not on an item
    engine::Ref<ShopItemGroup> self(w);
    // The window's own Ready step comes first, so the gold is paid and the items are stored before
    // the callback, which may start the game. The callback is outside the window test and runs
    // even when the window is gone; an empty one is skipped. It is moved into the handler, so the
    // parameter must not be used after this.
    UiKit::OnClick(ready, [self, onReady = std::move(onReady)] {
        if (ShopItemGroup* shop = self.Get()) shop->OnReadyButtonClick();
        if (onReady) onReady();
    });

    d.root->SetActive(false);
    return w;
}
