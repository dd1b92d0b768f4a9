/*
 * Builds the main menu in code and registers its operations for automation. Small helpers each
 * make one part under the canvas and return its component, and BuildMainMenuCanvas stores those
 * pointers in MainMenuCanvas and SdkDashboard, which do the work from then on. Parts are added
 * from back to front: backdrop, keys, dashboard, cloud wait, windows, progress notice. Click
 * callbacks hold an engine::Ref instead of a bare pointer, so a click that comes after its target
 * is gone does nothing. The register functions at the end tie class and method names to the same
 * methods the keys call.
 */
#include "shell/mainmenu/MainMenuScene.h"

#include "shell/dashboard/GameServiceWindows.h"
#include "shell/replay/DailyRecord.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/app/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/io/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kestrel/ui/AndroidButtonHandler.h"
#include "progress/Player.h"
#include "rewards/FirebaseConfig.h"
#include "rewards/RewardVideoAdsButton.h"
#include "shell/art/RingPalette.h"
#include "shell/art/SkyFill.h"
#include "shell/art/UiKit.h"
#include "shell/dashboard/CloudWaitPanel.h"
#include "shell/dashboard/SdkDashboard.h"
#include "shell/mainmenu/GoldButton.h"
#include "shell/mainmenu/MainMenuCanvas.h"
#include "shell/mainmenu/ScoreButton.h"
#include "shell/stagescreen/StageNumberFormat.h"
#include "shell/windows/FitText.h"
#include "shell/windows/LanguageWindow.h"
#include "shell/windows/MenuRoots.h"
#include "shell/windows/OptionWindow.h"
#include "shell/windows/ProgressNotice.h"
#include "shell/windows/QuitWindow.h"
#include "shell/windows/RatingWindow.h"
#include "shell/windows/RewardWindow.h"
#include "shell/windows/ShopItemGroup.h"
#include "shell/windows/WindowBuilders.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using MenuArt::Icon;
namespace Palette = MenuArt::Palette;
using UiKit::LabelStyle;

// Ties a key to a menu method that takes no arguments. The method pointer is copied into the
// callback and called on whatever the Ref still finds at the time of the click.
template <class F>
void Bind(const UiKit::Key& key, MainMenuCanvas* menu, F method) {
    engine::Ref<MainMenuCanvas> m(menu);
    UiKit::OnClick(key, [m, method] {
        if (MainMenuCanvas* c = m.Get()) (c->*method)();
    });
}

// The same for the dashboard. Overloading on the target's type lets Dashboard pass the method
// pointers from its table straight in.
template <class F>
void Bind(const UiKit::Key& key, SdkDashboard* dash, F method) {
    engine::Ref<SdkDashboard> d(dash);
    UiKit::OnClick(key, [d, method] {
        if (SdkDashboard* s = d.Get()) (s->*method)();
    });
}

// The rings are children of the background node and not of the canvas, so they stay behind
// everything added to the canvas later.
void Backdrop(GameObject* canvas) {
    GameObject* bg = UiKit::Fill(canvas, "Background");
    // The night sky over any window shape, its stars kept round.
    BuildCanvasSky(bg);
    // Rings of the puzzle drifting in the backdrop.
    struct Deco {
        Vector2 pos;
        float size;
        Color color;
    };
    // In the board's ring colours, first types first.
    const Deco decos[] = {
        {{-300, 520}, 150, RingPalette::Color(0)},  {{310, 420}, 110, RingPalette::Color(1)},
        {{-250, 260}, 80, RingPalette::Color(2)},   {{290, 150}, 130, RingPalette::Color(3)},
        {{-320, -120}, 120, RingPalette::Color(5)}, {{320, -250}, 90, RingPalette::Color(6)},
        {{-280, -470}, 70, RingPalette::Color(7)},  {{250, -520}, 60, RingPalette::Color(0)}};
    for (const Deco& d : decos) {
        // The ring's colour is already in its sprite. The tint is plain white and only brings the
        // opacity down to 14 percent, which keeps the rings fainter than the keys in front of
        // them.
        UiKit::Picture(bg, "Ring", MenuArt::Ring(d.color), {d.size, d.size}, d.pos, {1, 1, 1, 0.14f});
    }
}

GoldButton* GoldDisplay(GameObject* canvas) {
    // Anchored to the top-left corner. The y axis points up, so the negative offset moves the pill
    // down from the edge and keeps it in the corner at any window shape.
    GameObject* pill = UiKit::Pinned(canvas, "GoldButton", {0, 1}, {276, 80}, {24, -28});
    // The pill is for display only: with raycastTarget off it does not catch taps.
    UiKit::AddImage(pill, MenuArt::Pill(), {0.06f, 0.07f, 0.18f, 0.72f}, true)->raycastTarget = false;
    UiKit::Picture(pill, "Coin", MenuArt::Coin(), {64, 64}, {-100, 0});
    LabelStyle st;
    st.fontSize = 40;
    st.bold = true;
    st.color = Palette::Gold;
    st.alignment = engine::TextAnchor::MiddleLeft;
    st.outline = UiKit::RimOn::Always;
    auto* gold = pill->AddComponent<GoldButton>();
    // GoldButton writes its count into this label, so the amount has no text of its own here. The
    // component is returned because both the menu and the reward window are given it.
    gold->txtGold_ = UiKit::Label(pill, "Amount", {180, 64}, {36, 0}, st);
    return gold;
}

// The key that plays a rewarded video for gold: the amount, and the countdown to the next credit.
void VideoRewardKey(GameObject* canvas) {
    // Anchored to the same corner and with the same width as the gold display, further down, so
    // the two read as one column.
    GameObject* root = UiKit::Pinned(canvas, "RewardVideoButton", {0, 1}, {276, 84}, {24, -122});
    auto* img = UiKit::AddImage(root, MenuArt::Button(), Palette::Purple, true);
    auto* button = root->AddComponent<engine::Button>();
    button->targetGraphic = img;
    engine::Image* icon = UiKit::Picture(root, "Icon", MenuArt::IconSprite(Icon::Play), {40, 40}, {-104, 4});
    LabelStyle st;
    st.fontSize = 34;
    st.bold = true;
    st.color = Palette::Light;
    st.outline = UiKit::RimOn::Always;
    st.alignment = engine::TextAnchor::MiddleLeft;
    engine::Text* amount = UiKit::Label(root, "Amount", {110, 56}, {-30, 4}, st);
    UiKit::Picture(root, "Coin", MenuArt::Coin(), {40, 40}, {40, 4});
    LabelStyle tst = st;
    // Copied from the amount's style after that is complete, so the countdown differs only in size
    // and alignment.
    tst.fontSize = 26;
    tst.alignment = engine::TextAnchor::MiddleCenter;
    engine::Text* timer = UiKit::Label(root, "Timer", {80, 50}, {96, 4}, tst);

    auto* video = root->AddComponent<RewardVideoAdsButton>();
    RewardVideoAdsButton::Services services;
    // This points into the player object, so the player has to outlive the key. Without a player
    // the service stays as Services sets it by default.
    if (Player* player = Roots().player) services.videoAds = &player->rewardVideoAdsManager_;
    services.ads = Roots().adsManager;
    services.config = Roots().firebaseConfig;
    services.playClickSound = [] { PlayButtonClick(); };
    video->SetServices(services);
    // The look callbacks are kept by the component, while the labels and images are separate
    // objects. Weak references let each callback skip a part that no longer exists.
    engine::Ref<engine::Text> a(amount), t(timer);
    engine::Ref<engine::Image> bg(img), ic(icon);
    engine::Ref<engine::Button> b(button);
    RewardVideoAdsButton::Look look;
    // The component hands over the bare number and the sign is added here: "50" shows as "+50".
    look.rewardAmount = [a](const std::string& text) {
        if (engine::Text* l = a.Get()) l->text = "+" + text;
    };
    look.timer = [t](const std::string& text) {
        if (engine::Text* l = t.Get()) l->text = text;
    };
    // Colour, icon and button change together, so a key that looks grey also takes no taps. A new
    // part that should follow the state belongs in this callback.
    look.enabled = [bg, ic, b](bool on) {
        if (engine::Image* i = bg.Get()) i->color = on ? Palette::Purple : Palette::Grey;
        if (engine::Image* i = ic.Get()) i->color = on ? Color::White() : Color{1, 1, 1, 0.6f};
        if (engine::Button* k = b.Get()) k->SetInteractable(on);
    };
    video->SetLook(look);
    engine::Ref<RewardVideoAdsButton> v(video);
    // Subscribed once services and look are in place, so the first click already finds both.
    button->onClick.Subscribe([v] {
        if (RewardVideoAdsButton* r = v.Get()) r->OnButtonClicked();
    });
}

ScoreButton* DifficultyKey(GameObject* parent, const std::string& name, float y, Color color,
                           const std::string& key) {
    // The caption is a translation key and not the text itself. The y position is relative to the
    // parent node, in which SetBestScoreMark later compares heights.
    UiKit::Key k = UiKit::TextButton(parent, name, {480, 150}, {0, y}, UiKit::MenuKey(color, 50), key);
    auto* sb = k.obj->AddComponent<ScoreButton>();
    sb->caption_ = k.caption;
    // The caption's box is narrower than the 480 wide key, which leaves 30 free on each side.
    UiKit::RectOf(&k.caption->gameObject())->SetSize({420, 70});
    GameObject* score = UiKit::Node(k.obj, "Score", {300, 44}, {0, -32});
    UiKit::Picture(score, "Trophy", MenuArt::IconSprite(Icon::Trophy), {34, 34}, {-70, 0}, {1, 1, 1, 0.9f});
    LabelStyle st;
    st.fontSize = 32;
    st.bold = true;
    st.color = Palette::Light;
    st.outline = UiKit::RimOn::Always;
    st.alignment = engine::TextAnchor::MiddleLeft;
    sb->scoreText_ = UiKit::Label(score, "Value", {180, 44}, {40, 0}, st);
    // The trophy goes with the score: both hide when there is none.
    GameObject* trophy = score->Find("Trophy");
    // ScoreButton holds the score text alone, so the trophy becomes a child of that text in order
    // to be switched with it.
    trophy->SetParent(&sb->scoreText_->gameObject());
    // The position now counts from the text, whose centre lies at x 40 in the score node: 40 - 110
    // = -70, the very place the trophy was first given. If the text is moved, the trophy moves
    // with it.
    UiKit::RectOf(trophy)->SetAnchoredPosition({-110, 0});
    return sb;
}

// The wait animation of cloud requests: a dim screen with a turning hourglass and a message.
engine::Animator* CloudWait(GameObject* canvas, CloudWaitPanel** panelOut) {
    // Covers the whole canvas and holds two variants: an hourglass alone, and a window with an
    // hourglass and a message. CloudWaitPanel gets pointers to both.
    GameObject* root = UiKit::Fill(canvas, "CloudWait");
    UiKit::AddImage(root, {}, Palette::Backdrop);
    auto* panel = root->AddComponent<CloudWaitPanel>();
    GameObject* timer = UiKit::Node(root, "WaitTimer", {160, 160}, {0, 60});
    UiKit::Picture(timer, "Hourglass", MenuArt::IconSprite(Icon::Hourglass), {120, 120}, {0, 0},
                   Palette::Gold);
    GameObject* window = UiKit::Node(root, "WaitWindow", {560, 330}, {0, 0});
    UiKit::AddImage(window, MenuArt::Panel(), Palette::Panel, true);
    GameObject* spinner = UiKit::Node(window, "Spinner", {110, 110}, {0, 60});
    UiKit::Picture(spinner, "Hourglass", MenuArt::IconSprite(Icon::Hourglass), {96, 96}, {0, 0},
                   Palette::PanelHeader);
    LabelStyle st;
    st.fontSize = 32;
    st.bold = true;
    st.wrap = true;
    panel->waitTimer_ = timer;
    panel->waitWindow_ = window;
    // Both messages lie at the same spot in the window, so only one of them may be visible at a
    // time.
    panel->save_ = UiKit::Label(window, "Save", {500, 100}, {0, -70}, st, "cloud.saving");
    panel->load_ = UiKit::Label(window, "Load", {500, 100}, {0, -70}, st, "cloud.loading");
    // The clip loops every 1.6 s: still until 0.6, a half turn by 0.8, still until 1.4, and the
    // second half turn by 1.6. It ends at -360 degrees, which looks the same as 0, so the loop
    // shows no jump. A changed length has to match the last keyframe.
    auto clip = std::make_shared<engine::AnimationClip>("CloudWait", 1.6f, true);
    // The hourglass turns over, rests, turns again.
    const std::vector<engine::Keyframe> turn = {{0, 0}, {0.6f, 0}, {0.8f, -180}, {1.4f, -180}, {1.6f, -360}};
    // Curves find their targets by node path below the animator's object. Renaming "WaitTimer",
    // "WaitWindow" or "Spinner" above without changing these paths would leave the hourglass
    // still. Both get the same curve, so the one on show turns.
    clip->AddCurve("WaitTimer", engine::AnimProperty::RotationZ, turn, true);
    clip->AddCurve("WaitWindow/Spinner", engine::AnimProperty::RotationZ, turn, true);
    auto* ani = root->AddComponent<engine::Animator>();
    // Runs on real time, so the hourglass keeps turning even while the game's time is slowed or
    // stopped.
    ani->unscaledTime = true;
    ani->AddClip(clip);
    // The first name is the state, the second the clip it plays. SdkDashboard plays the first
    // state added, so another state belongs after this one.
    ani->AddState("Wait", "CloudWait");
    // Init comes after the panel's four pointers are set, not right after the component is added.
    panel->Init();
    panel->load_->gameObject().SetActive(false);
    // Left switched off; ShowCloudWaitAni takes an inactive object as its sign that no wait is
    // running.
    root->SetActive(false);
    *panelOut = panel;
    return ani;
}

SdkDashboard* Dashboard(GameObject* canvas) {
    // Anchored to the middle of the bottom edge, so the bar stays centred at any window width.
    GameObject* bar = UiKit::Pinned(canvas, "SdkDashboard", {0.5f, 0}, {680, 176}, {0, 24});
    // Switched on once every reference is in place: enabling registers and shows them.
    bar->SetActive(false);
    UiKit::AddImage(bar, MenuArt::Pill(), {0.06f, 0.07f, 0.18f, 0.6f}, true)->raycastTarget = false;
    auto* dash = bar->AddComponent<SdkDashboard>();
    // One row of the table per key, from left to right. The method pointer is what a tap calls,
    // and needsService decides whether the key is switched off while no game service is active.
    struct Entry {
        const char* name;
        Icon icon;
        Color color;
        const char* key;
        void (SdkDashboard::*op)();
        bool needsService;
    };
    // The load key is tied to OnCloudLoadKey, which asks for a second press, and not to the method
    // that loads at once. The table's order is the order on screen.
    const Entry entries[] = {
        {"RankingButton", Icon::Trophy, Palette::Orange, "dashboard.ranking",
         &SdkDashboard::OnRankingButtonClick, true},
        {"AchievementButton", Icon::Medal, Palette::Teal, "dashboard.achievement",
         &SdkDashboard::OnAchievementButtonClick, true},
        {"CloudSaveButton", Icon::CloudUp, Palette::Blue, "dashboard.cloudsave",
         &SdkDashboard::OnCloudSaveButtonClick, true},
        {"CloudLoadButton", Icon::CloudDown, Palette::Blue, "dashboard.cloudload",
         &SdkDashboard::OnCloudLoadKey, true},
        {"RatingButton", Icon::Star, Palette::Green, "dashboard.rating", &SdkDashboard::OnRatingButtonClick,
         false},
        {"MoreGamesButton", Icon::MoreGames, Palette::Purple, "dashboard.moregames",
         &SdkDashboard::OnMoreGamesButtonClick, false},
    };
    LabelStyle cap;
    cap.fontSize = 20;
    cap.bold = true;
    cap.color = Palette::Light;
    cap.outline = UiKit::RimOn::Always;
    int i = 0;
    for (const Entry& e : entries) {
        // Centres six keys around the middle: the first lands at -270, the last at 270. The 2.5 is
        // half of the highest index, so a seventh key needs 3. At 92 wide, neighbours are 16
        // apart.
        const float x = (i - 2.5f) * 108.0f;
        UiKit::Key k = UiKit::MenuIconButton(bar, e.name, 92, {x, 18}, e.color, e.icon);
        Bind(k, dash, e.op);
        // Neighbouring captions keep a gap: long words shrink instead of touching.
        engine::Text* caption = UiKit::Label(k.obj, "Caption", {98, 30}, {0, -66}, cap, e.key);
        // The result is used without a test, so this relies on UiKit::Label having put a FitText
        // on the caption. The 98 wide boxes stand 108 apart, which leaves 10 between them.
        caption->GetComponent<FitText>()->minFontSize = 12.0f;
        // Only the keys in this list are switched by UpdateServiceButtons; rating and more games
        // stay usable without a service.
        if (e.needsService) dash->gameServiceButtons_.push_back(k.button);
        ++i;
    }
    LabelStyle saved;
    saved.fontSize = 22;
    saved.color = {1, 1, 1, 0.8f};
    // Two lines, so that a failed cloud request can say what failed.
    saved.wrap = true;
    // This single line shows the last save time, the question before a load and the reason for a
    // failed request, each replacing the one before.
    dash->savedTime_ = UiKit::Label(bar, "SavedTime", {660, 56}, {0, 112}, saved);
    // The bar is returned still switched off, and the caller has to turn it on once the wait
    // animation is attached.
    return dash;
}

}  // namespace

MainMenuCanvas* BuildMainMenuCanvas(GameObject& canvas) {
    Backdrop(&canvas);
    // The component is added before the parts it points to, and its window pointers are filled
    // only near the end of this function. Its Start must therefore not run before the function has
    // returned, or it would find them null and leave the windows as built.
    auto* menu = canvas.AddComponent<MainMenuCanvas>();
    engine::Ref<MainMenuCanvas> self(menu);
    // The platform's back key arrives here and goes to OnBackKey, which closes one open window per
    // press.
    canvas.AddComponent<Quillon::Kestrel::Util::AndroidButtonHandler>()->OnBackButton.Subscribe([self] {
        if (MainMenuCanvas* m = self.Get()) m->OnBackKey();
    });

    GoldButton* gold = GoldDisplay(&canvas);
    menu->goldButton_ = gold;
    VideoRewardKey(&canvas);

    UiKit::Key help = UiKit::MenuIconButton(&canvas, "HelpButton", 96, {0, 0}, Palette::Teal, Icon::Help);
    auto* hr = UiKit::RectOf(help.obj);
    // The helper places the key from the centre, so anchors and pivot are moved to the top-right
    // corner before the offset is set. Offsets then count from the key's own corner: the options
    // key takes up 24 to 120 from the right edge and this one starts at 132, a gap of 12.
    hr->SetAnchors({1, 1}, {1, 1});
    hr->pivot = {1, 1};
    hr->SetAnchoredPosition({-132, -24});
    Bind(help, menu, &MainMenuCanvas::OhHelpButtonClick);
    UiKit::Key option = UiKit::MenuIconButton(&canvas, "OptionButton", 96, {0, 0}, Palette::Blue, Icon::Gear);
    auto* orr = UiKit::RectOf(option.obj);
    orr->SetAnchors({1, 1}, {1, 1});
    orr->pivot = {1, 1};
    orr->SetAnchoredPosition({-24, -24});
    Bind(option, menu, &MainMenuCanvas::OnOptionButtonClick);

    LabelStyle title;
    title.fontSize = 120;
    title.bold = true;
    title.color = Palette::Title;
    title.outline = UiKit::RimOn::Always;
    engine::Text* name = UiKit::Label(&canvas, "Title", {640, 150}, {0, 330}, title);
    // Plain text without a translation key, unlike the subtitle, so the title is the same in every
    // language.
    name->text = "Torello";
    name->outlineWidth = 6;
    name->shadowOffset = {0, -8};
    name->shadowColor = {0, 0, 0, 0.35f};
    LabelStyle sub;
    sub.fontSize = 30;
    sub.bold = true;
    sub.color = {1, 1, 1, 0.85f};
    UiKit::Label(&canvas, "Subtitle", {600, 44}, {0, 236}, sub, "mainmenu.subtitle");
    // Looked up while the menu is being built, so the notice appears or not for this visit as a
    // whole.
    if (engine::Prefs().IsReadOnly()) {
        // The store could only be read: the progress shows, and the player is told it is not saved.
        LabelStyle notice = UiKit::MenuText(24);
        notice.wrap = true;
        notice.color = {1.0f, 0.86f, 0.45f, 1.0f};
        // A file beside the store that cannot be written is its own case: the folder is fine.
        const bool sideFile = engine::Prefs().ReadOnlyReason().find("beside the store") != std::string::npos;
        UiKit::Label(&canvas, "CannotSaveNotice", {640, 90}, {0, -362}, notice,
                     sideFile ? "mainmenu.cannotsave.side" : "mainmenu.cannotsave");
    }

    // The three keys stand 170 apart and are 150 high, which leaves 20 between them. The best mark
    // has to be a child of this node as well, since its height is taken from a key's local
    // position.
    GameObject* keys = UiKit::Node(&canvas, "Difficulty", {600, 560}, {0, -20});
    menu->scoreEasy_ = DifficultyKey(keys, "EasyButton", 150, Palette::Green, "mainmenu.easy");
    menu->scoreNormal_ = DifficultyKey(keys, "NormalButton", -20, Palette::Blue, "mainmenu.normal");
    menu->scoreHard_ = DifficultyKey(keys, "HardButton", -190, Palette::Red, "mainmenu.hard");
    // DifficultyKey returns the ScoreButton and not the key, so a Key is put together again from
    // its object and button to go through the same Bind.
    Bind(UiKit::Key{&menu->scoreEasy_->gameObject(), menu->scoreEasy_->GetComponent<engine::Button>()}, menu,
         &MainMenuCanvas::OnEasyButtonClick);
    menu->scoreEasy_->GetComponent<engine::Button>()->defaultFocus = 1;  // the keys' focus opens on Easy
    Bind(UiKit::Key{&menu->scoreNormal_->gameObject(), menu->scoreNormal_->GetComponent<engine::Button>()},
         menu, &MainMenuCanvas::OnNormalButtonClick);
    Bind(UiKit::Key{&menu->scoreHard_->gameObject(), menu->scoreHard_->GetComponent<engine::Button>()}, menu,
         &MainMenuCanvas::OnHardButtonClick);
    {
        // Below the difficulties: today's board, with the day's state under its caption.
        const UiKit::Key daily = UiKit::TextButton(keys, "DailyButton", {360, 84}, {0, -330},
                                                   UiKit::MenuKey(Palette::Orange, 32), "ui.daily.key");
        Bind(daily, menu, &MainMenuCanvas::OnDailyButtonClick);
        // The day's state is read once, at build time. The line under the key changes only when
        // the menu is built again.
        const DailyRecord::Stats today = DailyRecord::Get();
        LabelStyle state = UiKit::MenuText(20);
        engine::Text* line = UiKit::Label(keys, "DailyState", {420, 30}, {0, -390}, state,
                                          today.playedToday ? "ui.daily.practice" : "ui.daily.open");
        (void)line;
    }
    // The y of 0 is a placeholder that SetBestScoreMark overwrites, while x and the tilt stay. The
    // crown spans -300 to -224 and a difficulty key starts at -240, so it overlaps the key's left
    // end by 16.
    GameObject* mark = &UiKit::Picture(keys, "BestScoreMark", MenuArt::IconSprite(Icon::Crown), {76, 76},
                                       {-262, 0}, Palette::Gold)
                            ->gameObject();
    mark->transform().SetLocalRotationZ(18.0f);
    menu->bestScoreMark_ = mark;

    SdkDashboard* dash = Dashboard(&canvas);
    CloudWaitPanel* waitPanel = nullptr;
    // The wait screen is made after the bar, so it covers the dashboard's keys while a request
    // runs.
    dash->cloudWaitAni_ = CloudWait(&canvas, &waitPanel);
    dash->cloudWaitPanel_ = waitPanel;
    // Enabling has to wait for the wait animation: OnEnable registers the cloud handlers only when
    // that pointer is set, and fills the saved-time line as well.
    dash->gameObject().SetActive(true);

    engine::Ref<MainMenuCanvas> m(menu);
    // The item selection knows nothing of the menu; its ready key comes back through this
    // callback, and OnReadyButtonClick then changes the scene.
    menu->shopItemGroup_ = BuildShopItemGroup(canvas, [m] {
        if (MainMenuCanvas* c = m.Get()) c->OnReadyButtonClick();
    });
    menu->optionWindow_ = BuildOptionWindow(canvas);
    menu->languageWindow_ = BuildLanguageWindow(canvas);
    // The options window opens the language window, so both must exist before they are linked.
    menu->optionWindow_->languageWindow_ = menu->languageWindow_;
    // Takes the gold display as well, so the display has to be made before this window.
    menu->rewardWindow_ = BuildRewardWindow(canvas, gold);
    menu->quitWindow_ = BuildQuitWindow(canvas);
    // Last, so it sits over everything until the player closes it.
    ShowProgressNotice(canvas);
    return menu;
}

// The scene argument has no name because nothing here uses it; the objects are made through
// GameObject::Create. The menu goes under a canvas object of its own, separate from the camera.
void BuildMainMenuScene(engine::Scene&) {
    GameObject* camObj = GameObject::Create("Main Camera");
    auto* camera = camObj->AddComponent<engine::Camera>();
    camera->backgroundColor = Palette::BackgroundTop;
    GameObject* canvasObj = GameObject::Create("MainMenuCanvas");
    canvasObj->AddComponent<engine::Canvas>();
    BuildMainMenuCanvas(*canvasObj);
}

// Makes the menu's operations callable by class and method name. The strings are what a caller has
// to write, so renaming a method in C++ leaves them as they are, and changing a string breaks the
// callers that use it.
void RegisterMainMenuAutomation() {
    using engine::Automation;
    const std::string c = "MainMenuCanvas";
    Automation::Register<MainMenuCanvas>(c, "OnEasyButtonClick", &MainMenuCanvas::OnEasyButtonClick);
    Automation::Register<MainMenuCanvas>(c, "OnNormalButtonClick", &MainMenuCanvas::OnNormalButtonClick);
    Automation::Register<MainMenuCanvas>(c, "OnHardButtonClick", &MainMenuCanvas::OnHardButtonClick);
    Automation::Register<MainMenuCanvas>(c, "OnDailyButtonClick", &MainMenuCanvas::OnDailyButtonClick);
    // The leaderboard's operations are registered along with the menu's. ShowBoard and WatchRow
    // take a number, counted from 0 for a board and from 1 for a row.
    Automation::Register<LeaderboardWindow>("LeaderboardWindow", "ShowBoard", &LeaderboardWindow::ShowBoard);
    Automation::Register<LeaderboardWindow>("LeaderboardWindow", "WatchBest", &LeaderboardWindow::WatchBest);
    Automation::Register<LeaderboardWindow>("LeaderboardWindow", "WatchRow", &LeaderboardWindow::WatchRow);
    Automation::Register<LeaderboardWindow>("LeaderboardWindow", "ShareDaily",
                                            &LeaderboardWindow::ShareDaily);
    Automation::Register<MainMenuCanvas>(c, "OnNewGameButtonClick", &MainMenuCanvas::OnNewGameButtonClick);
    Automation::Register<MainMenuCanvas>(c, "OnReadyButtonClick", &MainMenuCanvas::OnReadyButtonClick);
    Automation::Register<MainMenuCanvas>(c, "OhHelpButtonClick", &MainMenuCanvas::OhHelpButtonClick);
    Automation::Register<MainMenuCanvas>(c, "OnOptionButtonClick", &MainMenuCanvas::OnOptionButtonClick);
    Automation::Register<MainMenuCanvas>(c, "OnAddGoldButtonClick", &MainMenuCanvas::OnAddGoldButtonClick);
    Automation::Register<MainMenuCanvas>(c, "OnClearDataButtonClick",
                                         &MainMenuCanvas::OnClearDataButtonClick);
    Automation::Register<MainMenuCanvas>(c, "OnBackButtonPress", &MainMenuCanvas::OnBackButtonPress);
    Automation::Register<MainMenuCanvas>(c, "OnBackKey", &MainMenuCanvas::OnBackKey);
    // Lets a caller start the count to the player's present gold without earning any.
    Automation::Register<GoldButton>("GoldButton", "UpdateGold", &GoldButton::UpdateGold);
}

// The dialogs' operations under their own class names. WindowShowHide takes a bool, so one entry
// per window both opens and closes it.
void RegisterWindowsAutomation() {
    using engine::Automation;
    Automation::Register<ShopItemGroup>("ShopItemGroup", "OnReadyButtonClick",
                                        &ShopItemGroup::OnReadyButtonClick);
    Automation::Register<ShopItemGroup>("ShopItemGroup", "SelectItemAt", &ShopItemGroup::SelectItemAt);
    Automation::Register<ShopItemGroup>("ShopItemGroup", "WindowShowHide", &ShopItemGroup::WindowShowHide);
    Automation::Register<OptionWindow>("OptionWindow", "WindowShowHide", &OptionWindow::WindowShowHide);
    Automation::Register<OptionWindow>("OptionWindow", "OnMusicButtonClick",
                                       &OptionWindow::OnMusicButtonClick);
    Automation::Register<OptionWindow>("OptionWindow", "OnSoundEffectButtonClick",
                                       &OptionWindow::OnSoundEffectButtonClick);
    Automation::Register<OptionWindow>("OptionWindow", "OnFlickSensitivityToggleClick",
                                       &OptionWindow::OnFlickSensitivityToggleClick);
    // The unusual spelling is the method's own, and the string repeats it letter for letter.
    Automation::Register<OptionWindow>("OptionWindow", "OnLangueageButtonClick",
                                       &OptionWindow::OnLangueageButtonClick);
    Automation::Register<OptionWindow>("OptionWindow", "OnICloudButtonClick",
                                       &OptionWindow::OnICloudButtonClick);
    Automation::Register<OptionWindow>("OptionWindow", "OnAnalyticsButtonClick",
                                       &OptionWindow::OnAnalyticsButtonClick);
    Automation::Register<LanguageWindow>("LanguageWindow", "WindowShowHide", &LanguageWindow::WindowShowHide);
    Automation::Register<LanguageWindow>("LanguageWindow", "OnLanguageToggleButtonClick",
                                         &LanguageWindow::OnLanguageToggleButtonClick);
    Automation::Register<QuitWindow>("QuitWindow", "OnQuitButtonClick", &QuitWindow::OnQuitButtonClick);
    Automation::Register<QuitWindow>("QuitWindow", "OnMoreGamesButtonClick",
                                     &QuitWindow::OnMoreGamesButtonClick);
    Automation::Register<QuitWindow>("QuitWindow", "WindowShowHide", &QuitWindow::WindowShowHide);
    Automation::Register<RatingWindow>("RatingWindow", "OnYesButtonClick", &RatingWindow::OnYesButtonClick);
    Automation::Register<RatingWindow>("RatingWindow", "OnNoButtonClick", &RatingWindow::OnNoButtonClick);
    Automation::Register<RatingWindow>("RatingWindow", "WindowShowHide", &RatingWindow::WindowShowHide);
    Automation::Register<RewardWindow>("RewardWindow", "OnOkButtonClick", &RewardWindow::OnOkButtonClick);
    Automation::Register<RewardWindow>("RewardWindow", "WindowShowHide", &RewardWindow::WindowShowHide);
}

// The dashboard's key operations; the completion and failure methods are left out, as they answer
// LoadSave and not a key.
void RegisterDashboardAutomation() {
    using engine::Automation;
    const std::string c = "SdkDashboard";
    Automation::Register<SdkDashboard>(c, "OnRankingButtonClick", &SdkDashboard::OnRankingButtonClick);
    Automation::Register<SdkDashboard>(c, "OnAchievementButtonClick",
                                       &SdkDashboard::OnAchievementButtonClick);
    Automation::Register<SdkDashboard>(c, "OnMoreGamesButtonClick", &SdkDashboard::OnMoreGamesButtonClick);
    Automation::Register<SdkDashboard>(c, "OnRatingButtonClick", &SdkDashboard::OnRatingButtonClick);
    // Loads at once, whereas OnCloudLoadKey below behaves like the key on screen and needs a
    // second call within six seconds.
    Automation::Register<SdkDashboard>(c, "OnCloudLoadButtonClick", &SdkDashboard::OnCloudLoadButtonClick);
    Automation::Register<SdkDashboard>(c, "OnCloudLoadKey", &SdkDashboard::OnCloudLoadKey);
    Automation::Register<SdkDashboard>(c, "OnCloudSaveButtonClick", &SdkDashboard::OnCloudSaveButtonClick);
}
