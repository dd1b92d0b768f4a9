#include "shell/stagescreen/ScoreListWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/art/ResultArt.h"
#include "shell/windows/ResultKit.h"
#include "stage/GameStageManager.h"

void ScoreListWindow::Init() {
    const StageResultData* result = stageManager_ ? stageManager_->stageData() : nullptr;
    if (scoreList_) scoreList_->text = result ? result->GetScoreList() : "";
    WindowShowHide(true);
}

void ScoreListWindow::OnCloseButtonClick() { WindowShowHide(false); }

void ScoreListWindow::WindowShowHide(bool show) { WindowRoot().SetActive(show); }

bool ScoreListWindow::IsActive() const { return WindowRoot().activeSelf(); }

engine::GameObject& ScoreListWindow::WindowRoot() const { return windowRoot_ ? *windowRoot_ : gameObject(); }

ScoreListWindow* BuildScoreListWindow(engine::GameObject& canvas, GameStageManager* stage) {
    namespace Palette = ResultArt::Palette;
    const ResultKit::Dialog d = ResultKit::MakeDialog(canvas, "ScoreListWindow", {560, 720}, "ui.scorelist.title",
                                                      {0, 0}, Palette::Teal);
    // On the dialog's root: the window's own object is what shows and hides.
    auto* w = d.root->AddComponent<ScoreListWindow>();
    w->stageManager_ = stage;
    ResultKit::LabelStyle head;
    head.fontSize = 26.0f;
    head.color = Palette::InkSoft;
    head.alignment = engine::TextAnchor::MiddleLeft;
    ResultKit::Label(d.panel, "Header", {460, 40}, {0, 232}, head, "ui.scorelist.header");
    engine::GameObject* well = ResultKit::Node(d.panel, "List", {480, 380}, {0, 24});
    ResultKit::AddImage(well, ResultArt::Inset(), Palette::PanelInset, true)->raycastTarget = false;
    ResultKit::LabelStyle list;
    list.fontSize = 28.0f;
    list.alignment = engine::TextAnchor::UpperLeft;
    list.wrap = true;
    w->scoreList_ = ResultKit::Label(well, "Lines", {440, 350}, {0, 0}, list);
    const ResultKit::Key close =
        ResultKit::TextButton(d.panel, "CloseButton", {400, 90}, {0, -262}, Palette::Blue, "ui.common.close",
                              ResultArt::Close());
    ResultKit::OnClick(close, [w] { w->OnCloseButtonClick(); });
    d.root->SetActive(false);
    return w;
}
