/*
 * Fills, shows and builds the score log window. Init reads the stage's log into four multi-line
 * texts, one per column, sets out the bottom keys for a running or a finished game, and then shows
 * the window. BuildScoreListWindow creates the labels and keys once and leaves the window hidden,
 * so Init must run before there is anything to read. Showing, hiding and the active test all go
 * through WindowRoot.
 */
#include "shell/stagescreen/ScoreListWindow.h"

#include "engine/ui/RectTransform.h"
#include "shell/replay/ReplayLibrary.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/art/ResultArt.h"
#include "shell/art/UiKit.h"
#include "shell/stagescreen/StageNumberFormat.h"
#include "stage/GameStageManager.h"

// Rebuilds all the text at each call, so calling it again on an open window refreshes it. Without
// a stage manager the columns are emptied and the window still opens.
void ScoreListWindow::Init() {
    std::array<std::string, 4> text;
    if (stageManager_) {
        const auto log = stageManager_->ScoreLog();
        // Skips the oldest entries: a log of 11 starts at 3 and shows entries 3 to 10. The size is
        // compared first because the subtraction is unsigned and would wrap on a log shorter than
        // kRowsShown.
        const size_t first = log.size() > kRowsShown ? log.size() - kRowsShown : 0;
        for (size_t i = first; i < log.size(); ++i) {
            const auto& e = log[i];
            // A break goes between rows but not after the last one. Every column gets exactly one
            // line per entry, which is what keeps the four separate labels level with each other.
            const char* sep = i + 1 < log.size() ? "\n" : "";
            text[0] += std::to_string(e.number) + sep;
            text[1] += FormatPlayClock(e.seconds) + sep;
            text[2] += FormatCommaNumber(e.score) + sep;
            // A negative line count means there is none to show; the dash still fills the row, so
            // later rows stay level.
            text[3] += (e.lines >= 0 ? FormatCommaNumber(e.lines) : std::string("-")) + sep;
        }
    }
    for (size_t c = 0; c < columns_.size(); ++c) {
        if (columns_[c]) columns_[c]->text = text[c];
    }
    // The watch key needs both a finished game and a stored replay. The same log opened from the
    // pause panel has the close key alone.
    const bool over = stageManager_ && stageManager_->State() == StageState::SS_GameOver &&
                      !ReplayLibrary::LastStored().empty();
    if (watchKey_) watchKey_->SetActive(over);
    if (closeKey_) {
        if (engine::RectTransform* r = UiKit::RectOf(closeKey_)) {
            // With both keys, each is 250 wide and centred 135 from the middle, which leaves 20
            // between them; alone, the close key is 400 wide and centred. Both cases are set each
            // time, since the window is reused.
            r->SetSize({over ? 250.0f : 400.0f, 90.0f});
            r->SetAnchoredPosition({over ? 135.0f : 0.0f, -262.0f});
        }
    }
    WindowShowHide(true);
}

void ScoreListWindow::OnWatchButtonClick() {
    // The log is hidden first, so it does not stay up over the replay.
    WindowShowHide(false);
    WatchLastGame(stageManager_);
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

// The builder puts this component on the dialog's root and leaves windowRoot_ null, so here the
// window's own object is the right one.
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
    engine::GameObject* well = UiKit::Node(d.panel, "List", {480, 440}, {0, 40});
    UiKit::AddImage(well, ResultArt::Inset(), Palette::PanelInset, true)->raycastTarget = false;

    // The columns: the number, the time, the score and the lines; numbers stand to the right.
    struct Column {
        const char* name;
        const char* heading;  // a text key; none for the number's "#"
        float x, width;
    };
    const Column columns[] = {{"Number", nullptr, -196, 48},
                              {"Time", "ui.scorelog.time", -92, 130},
                              {"Score", "ui.scorelog.score", 40, 160},
                              {"Lines", "ui.scorelog.lines", 178, 90}};
    UiKit::LabelStyle head = UiKit::ResultText();
    head.fontSize = 24.0f;
    head.bold = true;
    head.color = Palette::InkSoft;
    head.alignment = engine::TextAnchor::MiddleRight;
    head.shrinkTo = 14.0f;
    UiKit::LabelStyle rows = UiKit::ResultText();
    rows.fontSize = 28.0f;
    rows.alignment = engine::TextAnchor::UpperRight;
    rows.shrinkTo = 0.0f;
    // The heading rule under the headings.
    engine::GameObject* rule = UiKit::Node(well, "Rule", {448, 2}, {0, 166});
    UiKit::AddImage(rule, ResultArt::Pill(), Palette::InkSoft, true)->raycastTarget = false;
    for (size_t c = 0; c < 4; ++c) {
        const Column& col = columns[c];
        // Heading and column share the same x and width and both align right, so the numbers end
        // under the end of their heading.
        engine::Text* h = UiKit::Label(well, std::string(col.name) + "Heading", {col.width, 36}, {col.x, 190},
                                       head, col.heading ? col.heading : "");
        // The number column has no text key, so its sign is written straight into the label.
        if (!col.heading) h->text.assign(1, '#');
        w->headings_[c] = h;
        // The order of columns[] must match the order in which Init fills text[]: number, time,
        // score, lines.
        w->columns_[c] =
            UiKit::Label(well, std::string(col.name) + "Column", {col.width, 330}, {col.x, -6}, rows);
    }
    const UiKit::Key close =
        UiKit::TextButton(d.panel, "CloseButton", {400, 90}, {0, -262}, UiKit::ResultKey(Palette::Blue),
                          "ui.common.close", ResultArt::Close());
    UiKit::OnClick(close, [w] { w->OnCloseButtonClick(); });
    w->closeKey_ = close.obj;
    // Once the game is over its log offers the game again, beside the close key.
    const UiKit::Key watch = UiKit::TextButton(d.panel, "WatchButton", {250, 90}, {-135, -262},
                                               UiKit::ResultKey(Palette::Teal), "ui.watch.watch");
    UiKit::OnClick(watch, [w] { w->OnWatchButtonClick(); });
    w->watchKey_ = watch.obj;
    // Hidden until Init finds a finished game to watch.
    watch.obj->SetActive(false);
    d.root->SetActive(false);
    return w;
}
