#include "shell/windows/ContinueWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/art/ResultArt.h"
#include "shell/art/UiKit.h"
#include "shell/stagescreen/StageNumberFormat.h"
#include "shell/windows/ClickSound.h"

void ContinueWindow::Init(int /*continueCount*/, int continuePrice, int bestScore, int score,
                          const std::string& /*elapseTime*/, int /*level*/) {
    if (cost_) cost_->text = FormatCommaNumber(continuePrice);
    if (bestScore_) bestScore_->text = FormatCommaNumber(bestScore);
    if (score_) score_->text = FormatCommaNumber(score);
    if (elapseTime_) elapseTime_->gameObject().SetActive(false);
    if (level_) level_->gameObject().SetActive(false);
}

void ContinueWindow::WindowShowHide(bool show) {
    Root().SetActive(show);
}

bool ContinueWindow::IsActive() const {
    return Root().activeSelf();
}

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
    auto* w = d.panel->AddComponent<ContinueWindow>();
    w->windowRoot_ = d.root;
    w->stageManager_ = stage;
    w->title_ = d.title;

    LabelStyle body = UiKit::ResultText();
    body.fontSize = 28.0f;
    body.wrap = true;
    UiKit::Label(d.panel, "Message", {520, 84}, {0, 166}, body, "ui.continue.message");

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
    engine::GameObject* price = UiKit::Node(d.panel, "Price", {300, 64}, {0, -70});
    UiKit::Picture(price, "Coin", ResultArt::Coin(), {54, 54}, {-60, 0});
    LabelStyle cost = UiKit::ResultText();
    cost.fontSize = 40.0f;
    cost.bold = true;
    cost.color = {0.80f, 0.52f, 0.05f, 1.0f};
    cost.alignment = engine::TextAnchor::MiddleLeft;
    w->cost_ = UiKit::Label(price, "Cost", {160, 60}, {50, 2}, cost);

    const UiKit::Key yes = UiKit::TextButton(d.panel, "ContinueButton", {460, 100}, {0, -160},
                                             UiKit::ResultKey(Palette::Green), "ui.continue.yes");
    UiKit::OnClick(yes, [w] { w->OnContinueButtonClick(); });
    const UiKit::Key no = UiKit::TextButton(d.panel, "CloseButton", {460, 84}, {0, -258},
                                            UiKit::ResultKey(Palette::Red, 30.0f), "ui.continue.no");
    UiKit::OnClick(no, [w] { w->OnCloseButtonClick(); });

    w->elapseTime_ = UiKit::Label(d.panel, "ElapseTime", {10, 10}, {0, 0}, UiKit::ResultText());
    w->level_ = UiKit::Label(d.panel, "Level", {10, 10}, {0, 0}, UiKit::ResultText());
    w->elapseTime_->gameObject().SetActive(false);
    w->level_->gameObject().SetActive(false);
    d.root->SetActive(false);
    return w;
}
