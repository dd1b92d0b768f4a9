/*
 * Fills, refreshes and builds the dialog that offers to carry on a game for gold.
 * BuildContinueWindow creates the labels and keys once and leaves the dialog hidden; Init then
 * writes the price and scores for one offer and hands the balance to ShowBalance. That method
 * alone decides whether Continue, the video key or neither is on view, and Update calls it again
 * when the balance or the video's availability changes. Key presses are passed on to the stage
 * manager or to the video callback, so the window itself neither takes gold nor closes itself.
 */
#include "shell/windows/ContinueWindow.h"

#include <algorithm>

#include "data/UiTranslator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/art/ResultArt.h"
#include "shell/art/UiKit.h"
#include "shell/stagescreen/StageNumberFormat.h"
#include "shell/windows/ClickSound.h"
#include "stage/StageHost.h"

// Expects to run for every offer, since the price kept here is the one Update uses later. The
// labels are null-checked, so a window with only some of them set still works.
void ContinueWindow::Init(int /*continueCount*/, int continuePrice, int bestScore, int score,
                          const std::string& /*elapseTime*/, int /*level*/) {
    if (cost_) cost_->text = FormatCommaNumber(continuePrice);
    price_ = continuePrice;
    shownBalance_ = -2;
    // Without a host the balance is passed as -1, which ShowBalance treats as unknown rather than
    // as empty.
    ShowBalance(host_ ? host_->GoldBalance() : -1, continuePrice);
    // This game may be past the best already: the best is then this game's score.
    if (bestScore_) bestScore_->text = FormatCommaNumber(std::max(bestScore, score));
    if (score_) score_->text = FormatCommaNumber(score);
    if (elapseTime_) elapseTime_->gameObject().SetActive(false);
    if (level_) level_->gameObject().SetActive(false);
}

namespace {

// Replaces only the first "{0}" of the translated text; a translation without one is returned
// unchanged, with no number in it.
std::string WithNumber(const char* key, int n) {
    std::string s = UiTranslator::GetString(key, 0);
    const std::size_t at = s.find("{0}");
    if (at != std::string::npos) s.replace(at, 3, FormatCommaNumber(n));
    return s;
}

}  // namespace

// With a balance of 150 and a price of 200, short_ is true and the shortage text gets 50. A
// balance equal to the price is enough. A balance of -1 is unknown, so it never counts as short:
// the balance label is hidden and Continue stays.
void ContinueWindow::ShowBalance(int balance, int price) {
    const bool video = videoReady_ && videoReady_();
    // Remember what is on view, so that Update can tell when it has gone stale.
    shownBalance_ = balance;
    shownVideo_ = video;
    const bool known = balance >= 0;
    const bool short_ = known && balance < price;
    if (balance_) {
        balance_->gameObject().SetActive(known);
        balance_->text = WithNumber("ui.continue.balance", std::max(balance, 0));
    }
    // The shortage takes the place of the offer's message.
    if (message_) message_->gameObject().SetActive(!short_);
    if (shortage_) {
        shortage_->gameObject().SetActive(short_);
        shortage_->text = WithNumber("ui.continue.short", price - std::max(balance, 0));
    }
    // Both keys occupy the same spot, so their conditions must stay exclusive. When gold is short
    // and no video is ready, neither shows and only the close key is left.
    if (continueKey_) continueKey_->SetActive(!short_);
    if (videoKey_) videoKey_->SetActive(short_ && video);
}

void ContinueWindow::Update() {
    // The balance changes under the open window when a video pays out.
    if (!host_) return;
    const int balance = host_->GoldBalance();
    // This runs on every frame the window updates, so the callback should be cheap and free of
    // side effects.
    const bool video = videoReady_ && videoReady_();
    if (balance != shownBalance_ || video != shownVideo_) ShowBalance(balance, price_);
}

void ContinueWindow::WindowShowHide(bool show) {
    Root().SetActive(show);
}

bool ContinueWindow::IsActive() const {
    return Root().activeSelf();
}

// The balance is not checked here; the window relies on ShowBalance having hidden the key when
// gold is short.
void ContinueWindow::OnContinueButtonClick() {
    if (stageManager_) stageManager_->OnContinueButtonClick();
}

void ContinueWindow::OnCloseButtonClick() {
    if (stageManager_) stageManager_->OnContinuePanelCloseButtonClick();
}

void ContinueWindow::PlayNormalButtonSound() {
    PlayNormalClick();
}

// ---- Look -------------------------------------------------------------------------------------

ContinueWindow* BuildContinueWindow(engine::GameObject& canvas, GameStageManager* stage) {
    namespace Palette = ResultArt::Palette;
    using UiKit::LabelStyle;
    const UiKit::Dialog d = UiKit::MakeDialog(canvas, "ContinueWindow", {600, 640}, "ui.continue.title",
                                              {0, 0}, UiKit::ResultDialog());
    // The component sits on the panel while windowRoot_ is the dialog's root, so showing or hiding
    // the window takes the backdrop along.
    auto* w = d.panel->AddComponent<ContinueWindow>();
    w->windowRoot_ = d.root;
    w->stageManager_ = stage;
    w->title_ = d.title;

    LabelStyle body = UiKit::ResultText();
    body.fontSize = 28.0f;
    body.wrap = true;
    w->message_ = UiKit::Label(d.panel, "Message", {520, 84}, {0, 166}, body, "ui.continue.message");

    // Score and best in a sunken well.
    engine::GameObject* well = UiKit::Node(d.panel, "Scores", {520, 150}, {0, 46});
    UiKit::AddImage(well, ResultArt::Inset(), Palette::PanelInset, true)->raycastTarget = false;
    LabelStyle caption = UiKit::ResultText();
    caption.fontSize = 28.0f;
    caption.color = Palette::InkSoft;
    caption.alignment = engine::TextAnchor::MiddleLeft;
    LabelStyle value = UiKit::ResultText();
    value.fontSize = 36.0f;
    value.bold = true;
    value.alignment = engine::TextAnchor::MiddleRight;
    UiKit::Label(well, "ScoreCaption", {220, 50}, {-130, 36}, caption, "ui.result.score");
    w->score_ = UiKit::Label(well, "Score", {260, 50}, {110, 36}, value);
    UiKit::Label(well, "BestCaption", {220, 50}, {-130, -34}, caption, "ui.result.best");
    w->bestScore_ = UiKit::Label(well, "BestScore", {260, 50}, {110, -34}, value);

    // The price: a coin and the amount.
    engine::GameObject* price = UiKit::Node(d.panel, "Price", {300, 64}, {0, -60});
    UiKit::Picture(price, "Coin", ResultArt::Coin(), {54, 54}, {-60, 0});
    LabelStyle cost = UiKit::ResultText();
    cost.fontSize = 40.0f;
    cost.bold = true;
    cost.color = {0.80f, 0.52f, 0.05f, 1.0f};
    cost.alignment = engine::TextAnchor::MiddleLeft;
    w->cost_ = UiKit::Label(price, "Cost", {160, 60}, {50, 2}, cost);

    // The balance under the price, clear of the keys' focus frame; the shortage in the message's
    // place when the gold cannot pay it.
    LabelStyle small = UiKit::ResultText();
    small.fontSize = 22.0f;
    small.color = Palette::InkSoft;
    w->balance_ = UiKit::Label(d.panel, "Balance", {520, 28}, {0, -104}, small);
    // Copied from the message's style to keep its size and wrapping, as both texts use the same
    // rectangle and only one shows at a time.
    LabelStyle warn = body;
    warn.color = {0.78f, 0.12f, 0.10f, 1.0f};
    warn.bold = true;
    w->shortage_ = UiKit::Label(d.panel, "Shortage", {520, 84}, {0, 166}, warn);
    w->shortage_->gameObject().SetActive(false);

    const UiKit::Key yes = UiKit::TextButton(d.panel, "ContinueButton", {460, 92}, {0, -176},
                                             UiKit::ResultKey(Palette::Green), "ui.continue.yes");
    UiKit::OnClick(yes, [w] { w->OnContinueButtonClick(); });
    w->continueKey_ = yes.obj;
    const UiKit::Key video = UiKit::TextButton(d.panel, "VideoButton", {460, 92}, {0, -176},
                                               UiKit::ResultKey(Palette::Blue, 30.0f), "ui.continue.video");
    UiKit::OnClick(video, [w] {
        // The callback is looked up at the click, not when the key is built, so it may be assigned
        // after this function returns.
        if (w->watchVideo_) w->watchVideo_();
    });
    w->videoKey_ = video.obj;
    video.obj->SetActive(false);
    const UiKit::Key no = UiKit::TextButton(d.panel, "CloseButton", {460, 78}, {0, -268},
                                            UiKit::ResultKey(Palette::Red, 30.0f), "ui.continue.no");
    UiKit::OnClick(no, [w] { w->OnCloseButtonClick(); });

    // Init hides these two again, so they exist only as targets for the window's fields.
    w->elapseTime_ = UiKit::Label(d.panel, "ElapseTime", {10, 10}, {0, 0}, UiKit::ResultText());
    w->level_ = UiKit::Label(d.panel, "Level", {10, 10}, {0, 0}, UiKit::ResultText());
    w->elapseTime_->gameObject().SetActive(false);
    w->level_->gameObject().SetActive(false);
    // The caller still has to set host_, videoReady_ and watchVideo_; until then the balance
    // counts as unknown and no video is offered.
    d.root->SetActive(false);
    return w;
}
