#include "shell/stagescreen/ScoreListWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/art/ResultArt.h"
#include "shell/art/UiKit.h"
#include "stage/GameStageManager.h"

void ScoreListWindow::Init() {
    const StageResultData* result = stageManager_ ? stageManager_->stageData() : nullptr;
    if (scoreList_) scoreList_->text = result ? result->GetScoreList() : "";
    WindowShowHide(true);
}

void ScoreListWindow::OnCloseButtonClick() {
    WindowShowHide(false);
}

void ScoreListWindow::WindowShowHide(bool show) {
    WindowRoot().SetActive(show);
}

bool ScoreListWindow::IsActive() const {
    return WindowRoot().activeSelf();
}

engine::GameObject& ScoreListWindow::WindowRoot() const {
    return windowRoot_ ? *windowRoot_ : gameObject();
}

ScoreListWindow* BuildScoreListWindow(engine::GameObject& canvas, GameStageManager* stage) {
    namespace Palette = ResultArt::Palette;
    const UiKit::Dialog d = UiKit::MakeDialog(canvas, "ScoreListWindow", {560, 720}, "ui.scorelist.title",
                                              {0, 0}, UiKit::ResultDialog(Palette::Teal));
    // On the dialog's root: the window's own object is what shows and hides.
    auto* w = d.root->AddComponent<ScoreListWindow>();
    w->stageManager_ = stage;
    UiKit::LabelStyle head = UiKit::ResultText();
    head.fontSize = 26.0f;
    head.color = Palette::InkSoft;
    head.alignment = engine::TextAnchor::MiddleLeft;
    UiKit::Label(d.panel, "Header", {460, 40}, {0, 232}, head, "ui.scorelist.header");
    engine::GameObject* well = UiKit::Node(d.panel, "List", {480, 380}, {0, 24});
    UiKit::AddImage(well, ResultArt::Inset(), Palette::PanelInset, true)->raycastTarget = false;
    UiKit::LabelStyle list = UiKit::ResultText();
    list.fontSize = 28.0f;
    list.alignment = engine::TextAnchor::UpperLeft;
    list.wrap = true;
    w->scoreList_ = UiKit::Label(well, "Lines", {440, 350}, {0, 0}, list);
    const UiKit::Key close =
        UiKit::TextButton(d.panel, "CloseButton", {400, 90}, {0, -262}, UiKit::ResultKey(Palette::Blue),
                          "ui.common.close", ResultArt::Close());
    UiKit::OnClick(close, [w] { w->OnCloseButtonClick(); });
    d.root->SetActive(false);
    return w;
}
