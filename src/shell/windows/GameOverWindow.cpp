/*
 * Runs the screen that ends a game and builds its objects in code. BuildGameOverWindow lays out
 * the panel, its labels, its keys and the record animation, and leaves the dialog hidden. Init
 * then resets the display and starts ScoreCountup, a routine that counts up the score, decides
 * whether it is a record, counts up the gold and may open the rating prompt. WindowShowHide is
 * separate from Init and fills the result card from the stage's summary. The builder, Init, the
 * routine and the clips all work on the same labels and marks, and the clips find theirs by object
 * name.
 */
#include "shell/windows/GameOverWindow.h"

#include "engine/io/Log.h"
#include "shell/replay/ReplayLibrary.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"
#include "shell/art/ResultArt.h"
#include "shell/art/UiKit.h"
#include "shell/stagescreen/ScoreListWindow.h"
#include "shell/stagescreen/StageNumberFormat.h"
#include "shell/windows/ClickSound.h"
#include "shell/windows/MenuRoots.h"
#include "shell/windows/ShareScreen.h"
#include "stage/StageHost.h"
#include "stage/StageScreen.h"

namespace {

// A null label is skipped here and in SetNumber, so a window that has only some of its labels
// still runs.
void Show(engine::Text* t, bool show) {
    if (t) t->gameObject().SetActive(show);
}

void SetNumber(engine::Text* t, int value) {
    if (t) t->text = FormatCommaNumber(value);
}

}  // namespace

// A player set on the window wins over the shared roots. Both can be null, so the caller checks
// the result.
Player* GameOverWindow::GetPlayer() const {
    return player_ ? player_ : Roots().player;
}

QuestManager* GameOverWindow::GetQuestManager() const {
    return questManager_ ? questManager_ : Roots().questManager;
}

// The builder points windowRoot_ at the dialog's root, while the component itself sits on the
// panel. Switching only the component's own object would leave the rest of the dialog as it was.
engine::GameObject& GameOverWindow::Root() const {
    return windowRoot_ ? *windowRoot_ : gameObject();
}

// Has to run for each finished game: it clears what the last one left on the window and starts the
// count-up afresh.
void GameOverWindow::Init(int score, int gainGold, const std::string& /*elapseTime*/, int /*level*/) {
    animStateNameList_.clear();
    if (scoreAnim_) {
        for (const engine::Animator::State& s : scoreAnim_->States()) animStateNameList_.push_back(s.name);
    }
    Show(elapseTime_, false);
    Show(level_, false);
    const QuestManager* quests = GetQuestManager();
    const int best = quests ? quests->GetHighScoreByDifficulty() : 0;
    // The best row takes this game in from the start: with a stored best of 900 and a score of
    // 1,200 it reads 1,200 before the count-up gets there.
    SetNumber(bestScore_, std::max(best, score));
    Show(scoreFx_, false);
    Show(gainGold_, false);
    // A window shown again for a later game starts without the last record's marks.
    if (scoreAnim_) scoreAnim_->Stop();
    for (engine::GameObject* mark : recordMarks_) {
        if (mark) mark->SetActive(false);
    }
    // The record clips switch this label off in favour of ScoreFx, so it has to be switched on
    // again before counting.
    Show(currentScore_, true);
    // A count-up still running from an earlier Init would go on writing to the same labels, so it
    // is stopped before its handle is replaced.
    StopRoutine(countup_);
    countup_ = StartRoutine(ScoreCountup(score, gainGold));
}

engine::Routine GameOverWindow::ScoreCountup(int score, int gold) {
    // The score: ten even steps, then the exact value.
    const int scoreStep = score / 10;
    // Integer division drops the remainder: 1,234 gives steps of 123, shown as 123 up to 1,230,
    // and the write after the loop sets 1,234. Below 10 the step is 0, so the label reads 0 for
    // about half a second and then jumps to the score.
    int shown = 0;
    for (int i = 0; i < 10; ++i) {
        shown += scoreStep;
        SetNumber(currentScore_, shown);
        co_await engine::WaitSeconds{kCountStep_sec};
    }
    SetNumber(currentScore_, score);

    // The record, against the bests as they stood before this game (the game is recorded as the
    // window opens; the stage's summary keeps what they were).
    const QuestManager* quests = GetQuestManager();
    const StageSummary game = stageManager_ ? stageManager_->Summary() : StageSummary{};
    // The stage's summary comes first, then the quest records, then 0. With neither source, any
    // positive score is a record.
    const int topBest = stageManager_ ? game.topBestScore : quests ? quests->scoreHigh_ : 0;
    const int best = stageManager_ ? game.bestScore : quests ? quests->GetHighScoreByDifficulty() : 0;
    // A game that scored nothing beats nothing, even a first game against empty bests.
    const bool record = score > 0 && score >= best;
    if (record) {
        SetNumber(scoreFx_, score);
        Show(scoreFx_, true);
        // Index 1 is the best of all difficulties and 0 the best of this one, as the builder adds
        // the states. With an overall best of 2,000 and a difficulty best of 800, a score of 1,000
        // plays state 0. If the name list is too short, the gold score appears without an
        // animation.
        const size_t state = score >= topBest ? 1 : 0;
        if (scoreAnim_ && state < animStateNameList_.size()) scoreAnim_->Play(animStateNameList_[state]);
    }

    if (gold > 0) {
        Show(gainGold_, true);
        // Below 10 gold each step adds one, so 7 gold takes 7 steps. From 10 up there are ten
        // steps: 25 gold counts by 2 to 20, and the write after the loop sets 25.
        const int steps = gold < 10 ? gold : 10;
        const int goldStep = gold < 10 ? 1 : gold / 10;
        int shownGold = 0;
        for (int i = 0; i < steps; ++i) {
            shownGold += goldStep;
            SetNumber(gainGold_, shownGold);
            co_await engine::WaitSeconds{kCountStep_sec};
        }
        SetNumber(gainGold_, gold);
    } else {
        // No gold this game: the row says so rather than standing empty.
        Show(gainGold_, true);
        SetNumber(gainGold_, 0);
    }

    if (record) {
        Player* player = GetPlayer();
        // The prompt is considered only after a record, and only once both count-ups are over. A
        // missing quest manager counts as 0 games.
        const int games = quests ? quests->gameCount_ : 0;
        if (player && player->ratingManager_.CheckShowRatingWindow(games) && ratingWindow_)
            ratingWindow_(true);
    }
}

// The result card is switched separately from the window's root and filled again on each showing,
// so the stage's summary must already hold the finished game by then.
void GameOverWindow::WindowShowHide(bool show) {
    Root().SetActive(show);
    engine::GameObject* card = shareCard_;
    if (!card) return;
    card->SetActive(show);
    if (!show) return;
    if (auto* share = card->GetComponent<ShareScreen>()) {
        // The stage plays the player's current difficulty.
        const StageSummary game = stageManager_ ? stageManager_->Summary() : StageSummary{};
        share->Init(static_cast<LevelDifficulty>(game.difficulty), game.score);
    }
}

bool GameOverWindow::IsActive() const {
    return Root().activeSelf();
}

void GameOverWindow::OnShareButtonClick() {
    engine::GameObject* card = shareCard_;
    auto* share = card ? card->GetComponent<ShareScreen>() : nullptr;
    if (!share) return;
    // The message names the game's own score, as the card shows it.
    share->SaveToImage(stageManager_ ? stageManager_->Summary().score : 0);
}

void GameOverWindow::OnNewButtonClick() {
    // Neither this exit nor the next one hides the window here; the press is only passed on to the
    // stage.
    if (stageManager_) stageManager_->OnNewButtonClick();
}

void GameOverWindow::OnMainMenuButtonClick() {
    if (stageManager_) stageManager_->OnMainMenuButtonClick();
}

void GameOverWindow::OnWatchButtonClick() {
    if (!WatchLastGame(stageManager_)) engine::Log::Info("GameOverWindow: no replay of this game to watch");
}

void GameOverWindow::OnScoreListButtonClick() {
    if (scoreListWindow_) scoreListWindow_->Init();
}

void GameOverWindow::PlayNormalButtonSound() {
    PlayNormalClick();
}

// ---- Look -------------------------------------------------------------------------------------

namespace {

using engine::AnimProperty;

// A record: the burst swells behind the score, the score pops in gold and the ribbon unrolls.
std::shared_ptr<engine::AnimationClip> RecordClip(const char* name, bool top) {
    // Both kinds of record share this 0.9 second clip. `top` changes only the ribbon's colour and
    // caption, the burst's strength and whether the stars appear.
    auto clip = std::make_shared<engine::AnimationClip>(name, 0.9f);
    const engine::Color ribbon = top ? ResultArt::Palette::Gold : ResultArt::Palette::Blue;
    // Curve paths are object names below the animator's panel, with a slash before a child. They
    // must match the names given in BuildGameOverWindow, so a rename there has to be made here
    // too.
    clip->AddCurve("Burst", AnimProperty::Active, {{0.0f, 1.0f}});
    clip->AddCurve("Burst", AnimProperty::ScaleXY, {{0.0f, 0.3f}, {0.35f, 1.15f}, {0.6f, 1.0f}}, true);
    clip->AddCurve("Burst", AnimProperty::ColorA, {{0.0f, 0.0f}, {0.3f, top ? 0.75f : 0.5f}});
    clip->AddCurve("Burst", AnimProperty::RotationZ, {{0.0f, 0.0f}, {0.9f, 30.0f}});
    // The plain score gives way to ScoreFx, which lies in the same place; otherwise the two
    // numbers would overlap.
    clip->AddCurve("CurrentScore", AnimProperty::Active, {{0.0f, 0.0f}});
    clip->AddCurve("ScoreFx", AnimProperty::ScaleXY, {{0.0f, 1.8f}, {0.25f, 0.9f}, {0.4f, 1.0f}}, true);
    clip->AddCurve("Ribbon", AnimProperty::Active, {{0.0f, 1.0f}});
    clip->AddCurve("Ribbon", AnimProperty::ScaleXY,
                   {{0.0f, 0.2f}, {0.15f, 0.2f}, {0.45f, 1.1f}, {0.6f, 1.0f}}, true);
    clip->AddCurve("Ribbon", AnimProperty::ColorR, {{0.0f, ribbon.r}});
    clip->AddCurve("Ribbon", AnimProperty::ColorG, {{0.0f, ribbon.g}});
    clip->AddCurve("Ribbon", AnimProperty::ColorB, {{0.0f, ribbon.b}});
    // A single key works as a switch, 1 for shown and 0 for hidden. Each clip sets both captions,
    // so one played after the other kind does not keep the wrong text.
    clip->AddCurve("Ribbon/NewRecord", AnimProperty::Active, {{0.0f, top ? 0.0f : 1.0f}});
    clip->AddCurve("Ribbon/TopRecord", AnimProperty::Active, {{0.0f, top ? 1.0f : 0.0f}});
    clip->AddCurve("StarLeft", AnimProperty::Active, {{0.0f, top ? 1.0f : 0.0f}});
    clip->AddCurve("StarRight", AnimProperty::Active, {{0.0f, top ? 1.0f : 0.0f}});
    clip->AddCurve("StarLeft", AnimProperty::RotationZ, {{0.0f, -90.0f}, {0.6f, 0.0f}}, true);
    clip->AddCurve("StarRight", AnimProperty::RotationZ, {{0.0f, 90.0f}, {0.6f, 0.0f}}, true);
    return clip;
}

// Returns the row's value label, not the row. Hiding the result, as Init does with the gold,
// therefore removes the number alone and leaves the caption and icon in place.
engine::Text* InsetRow(engine::GameObject* panel, const char* name, float y, const std::string& captionKey,
                       const engine::Sprite& icon) {
    namespace Palette = ResultArt::Palette;
    engine::GameObject* row = UiKit::Node(panel, name, {540, 76}, {0, y});
    UiKit::AddImage(row, ResultArt::Inset(), Palette::PanelInset, true)->raycastTarget = false;
    float left = -250.0f;
    if (icon) {
        UiKit::Picture(row, "Icon", icon, {46, 46}, {-236, 0});
        left = -204.0f;
    }
    UiKit::LabelStyle caption = UiKit::ResultText();
    caption.fontSize = 28.0f;
    caption.color = Palette::InkSoft;
    caption.alignment = engine::TextAnchor::MiddleLeft;
    // The caption ends at the row's centre either way: with an icon it starts at -204 and is 204
    // wide, without one it starts at -250 and is 250 wide. The value spans 20 to 250, so the two
    // do not touch.
    const float captionWidth = 250.0f - (left + 250.0f);
    UiKit::Label(row, "Caption", {captionWidth, 56}, {left + captionWidth * 0.5f, 0}, caption, captionKey);
    UiKit::LabelStyle value = UiKit::ResultText();
    value.fontSize = 34.0f;
    value.bold = true;
    value.alignment = engine::TextAnchor::MiddleRight;
    return UiKit::Label(row, "Value", {230, 56}, {135, 0}, value);
}

}  // namespace

// Calling Init and WindowShowHide is left to the caller, as is setting the share card and the
// score list window; the keys for those two do nothing until then.
GameOverWindow* BuildGameOverWindow(engine::GameObject& canvas, GameStageManager* stage,
                                    std::function<void(bool show)> ratingWindow) {
    namespace Palette = ResultArt::Palette;
    using UiKit::LabelStyle;
    const UiKit::Dialog d = UiKit::MakeDialog(canvas, "GameOverWindow", {640, 880}, "ui.gameover.title",
                                              {0, 0}, UiKit::ResultDialog());
    auto* w = d.panel->AddComponent<GameOverWindow>();
    w->windowRoot_ = d.root;
    w->stageManager_ = stage;
    w->ratingWindow_ = std::move(ratingWindow);

    LabelStyle caption = UiKit::ResultText();
    caption.fontSize = 28.0f;
    caption.color = Palette::InkSoft;
    UiKit::Label(d.panel, "ScoreCaption", {400, 40}, {0, 318}, caption, "ui.result.score");

    engine::Image* burst = UiKit::Picture(d.panel, "Burst", ResultArt::Burst(), {300, 300}, {0, 232},
                                          {1.0f, 0.86f, 0.35f, 0.5f});
    // Behind the title bar and the texts.
    burst->gameObject().SetSiblingIndex(0);
    LabelStyle big = UiKit::ResultText();
    big.fontSize = 76.0f;
    big.bold = true;
    w->currentScore_ = UiKit::Label(d.panel, "CurrentScore", {520, 96}, {0, 248}, big);
    LabelStyle record = big;
    record.color = {1.0f, 0.80f, 0.18f, 1.0f};
    record.outline = UiKit::RimOn::Always;
    w->scoreFx_ = UiKit::Label(d.panel, "ScoreFx", {520, 96}, {0, 248}, record);
    w->scoreFx_->outlineWidth = 4.0f;
    w->scoreFx_->outlineColor = {0.45f, 0.22f, 0.02f, 0.9f};
    engine::Image* starL =
        UiKit::Picture(d.panel, "StarLeft", ResultArt::Star(), {64, 64}, {-262, 250}, Palette::Gold);
    engine::Image* starR =
        UiKit::Picture(d.panel, "StarRight", ResultArt::Star(), {64, 64}, {262, 250}, Palette::Gold);

    engine::Image* ribbon =
        UiKit::Picture(d.panel, "Ribbon", ResultArt::Ribbon(), {480, 78}, {0, 160}, Palette::Blue, true);
    LabelStyle mark = UiKit::ResultText();
    mark.fontSize = 34.0f;
    mark.bold = true;
    mark.color = Palette::Light;
    mark.outline = UiKit::RimOn::Always;
    UiKit::Label(&ribbon->gameObject(), "NewRecord", {340, 56}, {0, 6}, mark, "ui.gameover.newrecord");
    UiKit::Label(&ribbon->gameObject(), "TopRecord", {340, 56}, {0, 6}, mark, "ui.gameover.toprecord");
    // An object that a record clip switches on belongs in this list, because Init goes through it
    // to clear the last record. ScoreFx is left out, as Init hides it by its own reference.
    w->recordMarks_ = {&burst->gameObject(), &ribbon->gameObject(), &starL->gameObject(),
                       &starR->gameObject()};
    for (engine::GameObject* m : w->recordMarks_) m->SetActive(false);
    w->scoreFx_->gameObject().SetActive(false);

    w->bestScore_ = InsetRow(d.panel, "BestRow", 64, "ui.result.best", ResultArt::Trophy());
    w->gainGold_ = InsetRow(d.panel, "GoldRow", -24, "ui.result.gold", ResultArt::Coin());

    const UiKit::Key share =
        UiKit::TextButton(d.panel, "ShareButton", {480, 92}, {0, -132}, UiKit::ResultKey(Palette::Blue),
                          "ui.gameover.share", ResultArt::Share());
    // The key callbacks hold a plain pointer to the window, which sits on the panel that is the
    // keys' parent.
    UiKit::OnClick(share, [w] { w->OnShareButtonClick(); });
    const UiKit::Key again =
        UiKit::TextButton(d.panel, "NewButton", {480, 92}, {0, -236}, UiKit::ResultKey(Palette::Green),
                          "ui.gameover.new", ResultArt::Replay());
    UiKit::OnClick(again, [w] { w->OnNewButtonClick(); });
    again.button->defaultFocus = 1;  // the keys' focus opens on a new game
    const UiKit::Key menu =
        UiKit::TextButton(d.panel, "MainMenuButton", {480, 92}, {0, -340}, UiKit::ResultKey(Palette::Orange),
                          "ui.gameover.mainmenu", ResultArt::Home());
    UiKit::OnClick(menu, [w] { w->OnMainMenuButtonClick(); });
    // The score log of the game, from the title bar's corner.
    const UiKit::Key list = UiKit::ResultIconButton(d.panel, "ScoreListButton", 64, {-262, 386},
                                                    Palette::Teal, ResultArt::ListIcon());
    UiKit::OnClick(list, [w] { w->OnScoreListButtonClick(); });
    // The game again, on the stage screen, from the other corner.
    const UiKit::Key watch = UiKit::TextButton(d.panel, "WatchButton", {150, 56}, {222, 386},
                                               UiKit::ResultKey(Palette::Teal, 24.0f), "ui.watch.watch");
    UiKit::OnClick(watch, [w] { w->OnWatchButtonClick(); });

    w->elapseTime_ = UiKit::Label(d.panel, "ElapseTime", {10, 10}, {0, 0}, UiKit::ResultText());
    w->level_ = UiKit::Label(d.panel, "Level", {10, 10}, {0, 0}, UiKit::ResultText());
    w->elapseTime_->gameObject().SetActive(false);
    w->level_->gameObject().SetActive(false);

    auto* anim = d.panel->AddComponent<engine::Animator>();
    // ScoreCountup starts the animation once the score has been counted; playing it at start would
    // give the result away.
    anim->playOnStart = false;
    anim->AddClip(RecordClip("record_difficulty", false)).AddClip(RecordClip("record_all", true));
    // The order matters: Init copies the state names as the animator lists them and ScoreCountup
    // picks one by index, so the difficulty's record comes first.
    anim->AddState(GameOverWindow::kRecordState, "record_difficulty");
    anim->AddState(GameOverWindow::kTopRecordState, "record_all");
    w->scoreAnim_ = anim;
    d.root->SetActive(false);
    return w;
}
