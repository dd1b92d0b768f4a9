/*
 * Builds a leaderboard window and an achievement window as hidden dialogs, fills them from the
 * service records, quest table and kept replays, and shows short notices on the frontmost canvas.
 * The Screens class at the end is the service's entry point: it creates each window on first
 * request, keeps a reference to it, and opens it. In the leaderboard, a tab press goes to
 * ShowBoard, which fills one shared set of row labels and remembers the tab in shown_; the watch
 * and share keys then act on what was last shown. The achievement list is rebuilt on each opening.
 * Notices destroy themselves after their display time.
 */
#include "shell/dashboard/GameServiceWindows.h"

#include <memory>

#include "data/QuestTable.h"
#include "data/TableManager.h"
#include "data/UiTranslator.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kestrel/api/PromotionTool.h"
#include "kestrel/desktop/GameServiceScreens.h"
#include "kestrel/desktop/ServiceRecords.h"
#include "progress/QuestManager.h"
#include "shell/GameManager.h"
#include "shell/SceneType.h"
#include "shell/art/MenuArt.h"
#include "shell/art/UiKit.h"
#include "shell/replay/DailyRecord.h"
#include "shell/replay/ReplayLibrary.h"
#include "shell/stagescreen/StageNumberFormat.h"
#include "shell/windows/MenuRoots.h"
#include "shell/windows/PopupWindowBackPanel.h"
#include "stage/DailyBoard.h"

using engine::Color;
using engine::GameObject;
using UiKit::LabelStyle;
namespace Palette = MenuArt::Palette;
using MenuArt::Icon;
using Quillon::Kestrel::Desktop::ServiceRecords;

namespace {

// The position in this list is the index handed to ShowBoard, so the first three must stay in the
// order of boards_ and the fourth, the daily tab, has no entry there. The tab colours in
// BuildLeaderboardWindow follow the same order.
constexpr const char* kTabKeys[] = {"mainmenu.easy", "mainmenu.normal", "mainmenu.hard", "ui.daily.tab"};

// Seconds since the Unix epoch are turned into ticks, added to the epoch's own tick count and
// marked as UTC. The conversion to local time comes last, so a game submitted near midnight shows
// the player's calendar day rather than the UTC one.
std::string DateOf(int64_t unix_sec) {
    const engine::DateTime utc(engine::DateTime::UnixEpochTicks + unix_sec * engine::TimeSpan::TicksPerSecond,
                               engine::DateTimeKind::Utc);
    return FormatPlayerDate(utc.ToLocalTime());
}

// Replaces the first "{0}" with the value; the 3 is the length of that marker. "Reach {0}" with
// "1,000" gives "Reach 1,000", and a pattern without the marker comes back unchanged.
std::string Filled(const std::string& pattern, const std::string& value) {
    std::string text = pattern;
    const size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}

// An award's card: its description on up to two lines, its state under them.
constexpr float kAwardRowHeight = 108.0f;

LabelStyle RowText(float size, engine::TextAnchor align, Color color) {
    LabelStyle st = UiKit::MenuText(size);
    st.alignment = align;
    st.color = color;
    return st;
}

// The player's standing toward a quest target, where the records keep one (-1 when they do not).
int64_t ProgressOf(QuestType type) {
    const QuestManager* quests = Roots().questManager;
    if (!quests) return -1;
    switch (type) {
        case QuestType::ScoreHigh:
            return quests->scoreHigh_;
        case QuestType::ScoreAccum:
            return quests->accumStageData_.Score;
        case QuestType::ScoreEasy:
            return quests->scoreHighEasy_;
        case QuestType::ScoreNormal:
            return quests->scoreHighNormal_;
        case QuestType::ScoreHard:
            return quests->scoreHighHard_;
        case QuestType::LevelAccum:
            return quests->accumStageData_.Level;
        case QuestType::LineAccum:
            // The running total keeps every game's rows in its line count.
            return quests->accumStageData_.Lines;
        // Refresh leaves the state line empty for these types, since it prints progress only when
        // the value is zero or more.
        default:
            return -1;
    }
}

// Connects a dialog's close key and, if it has one, its back panel to the window's WindowShowHide.
// The handlers hold an engine::Ref and check Get() at the time of the click, so they do nothing
// once it yields null.
template <class W>
void WireClose(const UiKit::Dialog& d, W* window) {
    engine::Ref<W> w(window);
    // The window component sits on the dialog's panel, not on its root. Without root_,
    // WindowShowHide and IsShown would fall back to the panel alone and leave the rest of the
    // dialog as it was.
    window->root_ = d.root;
    UiKit::OnClick(d.close, [w] {
        if (W* win = w.Get()) win->WindowShowHide(false);
    });
    if (d.backPanel) {
        d.backPanel->eventHandler_.push_back([w] {
            if (W* win = w.Get()) win->WindowShowHide(false);
        });
    }
}

}  // namespace

// ---- Leaderboards ------------------------------------------------------------------------------

void LeaderboardWindow::ShowBoard(int index) {
    // An empty list would make boards_[0] invalid below, so nothing is shown and shown_ keeps its
    // old value.
    if (boards_.empty()) return;
    // The upper bound is the board count itself, not one less, because the daily tab sits just
    // past the ranked boards. With three boards an index of 7 becomes 3, and -1 becomes 0.
    shown_ = std::clamp(index, 0, static_cast<int>(boards_.size()));
    for (size_t i = 0; i < tabMarks_.size(); ++i)
        if (tabMarks_[i]) tabMarks_[i]->SetActive(static_cast<int>(i) == shown_);
    if (shown_ == kDailyTab) {
        ShowDaily();
        return;
    }
    // The row objects and keys are shared by the four tabs, so a ranked board has to undo what the
    // daily tab switched on.
    if (dailyShare_) dailyShare_->SetActive(false);
    // The replay library is asked with the board index plus one: the easy board at index 0 looks
    // up 1, the hard board at index 2 looks up 3. WatchBest and the row lookup below use the same
    // offset.
    if (watchBest_) watchBest_->SetActive(!ReplayLibrary::Best(shown_ + 1).path.empty());
    const std::vector<Quillon::Kestrel::Desktop::ScoreEntry> top =
        ServiceRecords().TopScores(boards_[shown_], kRows);
    // The kept games read once for all the rows.
    const std::vector<ReplayLibrary::Entry> kept =
        top.empty() ? std::vector<ReplayLibrary::Entry>{} : ReplayLibrary::List();
    // Visits each row, not just the ones with a score, so that text and replay paths from a longer
    // board shown earlier are cleared. With four scores, rows 0 to 3 are filled and the rest
    // become blank.
    for (int r = 0; r < kRows; ++r) {
        const bool used = r < static_cast<int>(top.size());
        // A row is matched to a kept game by difficulty, score and submission time. The path is
        // stored for WatchRow, and an empty one means there is nothing to play, which also hides
        // the row's key.
        rowReplay_[r] = used ? ReplayLibrary::FindIn(kept, shown_ + 1, static_cast<int>(top[r].score),
                                                     top[r].submitted_unix)
                             : std::string();
        if (watch_[r]) watch_[r]->SetActive(!rowReplay_[r].empty());
        // The first entry is marked as the best one, which relies on TopScores returning the
        // highest score first.
        const bool best = used && r == 0;
        const Color ink = best ? Palette::Gold : Palette::Ink;
        if (rank_[r]) {
            rank_[r]->text = used ? std::to_string(r + 1) : "";
            rank_[r]->color = ink;
        }
        if (score_[r]) {
            score_[r]->text = used ? GameManager::ConvIntToCommaString(static_cast<int>(top[r].score)) : "";
            score_[r]->color = ink;
        }
        if (date_[r]) {
            date_[r]->text =
                used ? (best ? UiTranslator::GetString("ui.result.best", 0) + "  " : std::string()) +
                           DateOf(top[r].submitted_unix)
                     : "";
            date_[r]->color = best ? Palette::Gold : Palette::InkSoft;
        }
    }
    if (empty_) empty_->gameObject().SetActive(top.empty());
}

// Reuses the ranked rows for the daily summary: row 0 holds the counted try, row 1 its day and row
// 3 the streak, so kRows must be at least four. ShowBoard calls this after setting shown_ and the
// tab marks.
void LeaderboardWindow::ShowDaily() {
    // The day's counted try and the streak, in the rows' places.
    const DailyRecord::Stats d = DailyRecord::Get();
    // Clears what the last ranked board left behind, including the replay paths, so WatchRow finds
    // nothing to play while the daily tab is up.
    for (int r = 0; r < kRows; ++r) {
        rowReplay_[r].clear();
        if (watch_[r]) watch_[r]->SetActive(false);
        if (rank_[r]) rank_[r]->text.clear();
        if (score_[r]) score_[r]->text.clear();
        if (date_[r]) date_[r]->text.clear();
    }
    if (d.playedToday) {
        rank_[0]->text = "1";
        // Colours are set along with the text because the labels keep whatever colour the previous
        // board gave them.
        rank_[0]->color = Palette::Gold;
        score_[0]->text = GameManager::ConvIntToCommaString(d.score);
        score_[0]->color = Palette::Gold;
        date_[0]->text = UiTranslator::GetString("ui.daily.today", 0);
        date_[0]->color = Palette::Gold;
        date_[1]->text = d.today;
        date_[1]->color = Palette::InkSoft;
    }
    std::string streak = UiTranslator::GetString("ui.daily.streak", 0);
    if (const size_t at = streak.find("{0}"); at != std::string::npos)
        streak.replace(at, 3, std::to_string(d.streak));
    // The streak is written whether or not today's try has been played, so it stays visible beside
    // the message for a day without a game.
    date_[3]->text = streak;
    date_[3]->color = Palette::Ink;
    if (empty_) {
        empty_->gameObject().SetActive(!d.playedToday);
        if (!d.playedToday) empty_->text = UiTranslator::GetString("ui.daily.none", 0);
    }
    if (dailyShare_) dailyShare_->SetActive(d.playedToday);
    if (watchBest_) watchBest_->SetActive(d.playedToday && !ReplayLibrary::Best(2, d.today).path.empty());
}

void LeaderboardWindow::WatchBest() {
    const ReplayLibrary::Entry best =
        shown_ == kDailyTab
            ? ReplayLibrary::Best(static_cast<int>(DailyBoard::kDifficulty), DailyRecord::Today())
            : ReplayLibrary::Best(shown_ + 1);
    WatchFile(best.path);
}

// Rows are counted from 1 here, as the row keys pass r + 1, while rowReplay_ counts from 0. Row 1
// therefore reads rowReplay_[0], and 0 or kRows + 1 is ignored.
void LeaderboardWindow::WatchRow(int row) {
    if (row < 1 || row > kRows) return;
    WatchFile(rowReplay_[row - 1]);
}

// Common end of WatchBest and WatchRow. An empty path or a file that yields no replay returns
// before anything changes, so the window stays open and the scene is kept.
void LeaderboardWindow::WatchFile(const std::string& path) {
    if (path.empty()) return;
    const StageReplayDecoded d = ReplayLibrary::Read(path);
    if (!d.replay) return;
    WindowShowHide(false);
    // The replay is copied into shared ownership because the decoded result is a local that ends
    // with this method. It is handed over before the scene change so that it is already in place
    // when the stage scene is requested.
    ReplayLibrary::Watch(std::make_shared<const StageReplay>(*d.replay));
    if (GameManager* m = GameManager::Instance()) m->ChangeScene(m->CurrentScene, SceneType::GameStage);
}

void LeaderboardWindow::ShareDaily() {
    const DailyRecord::Stats d = DailyRecord::Get();
    // Reads the record afresh instead of relying on the key being hidden, so a call without a
    // counted try today shares nothing.
    if (!d.playedToday) return;
    const std::string text = DailyRecord::ShareText(d);
    engine::Log::Info("Daily share: " + text);
    // The text with a picture of the daily tab as it stands, through the same share path as the card.
    if (auto* tool = Quillon::Kestrel::Api::PromotionTool::Instance())
        tool->ShareCurrentScreen("Torello", text);
}

// An unknown board name falls back to index 0, the first tab. The names are those in boards_, so
// the daily tab cannot be reached by name.
void LeaderboardWindow::Open(const std::string& board) {
    int index = 0;
    for (size_t i = 0; i < boards_.size(); ++i)
        if (boards_[i] == board) index = static_cast<int>(i);
    WindowShowHide(true);
    ShowBoard(index);
}

// Only switches visibility. The rows are filled by ShowBoard, which Open calls right after this; a
// caller that shows the window directly gets the contents it last had.
void LeaderboardWindow::WindowShowHide(bool show) {
    (root_ ? root_ : &gameObject())->SetActive(show);
}

bool LeaderboardWindow::IsShown() const {
    return (root_ ? root_ : &gameObject())->activeSelf();
}

// Gives the shown rows as text, such as "1|12,300|date|best|watch", stopping at the first row
// without a rank. On the daily tab that is at most one row, because the day and streak lines carry
// no rank.
std::vector<std::string> LeaderboardWindow::Rows() const {
    std::vector<std::string> rows;
    for (int r = 0; r < kRows; ++r) {
        if (!rank_[r] || rank_[r]->text.empty()) break;
        std::string row = rank_[r]->text + "|" + score_[r]->text + "|" + date_[r]->text;
        if (r == 0) row += "|best";
        if (watch_[r] && watch_[r]->activeSelf()) row += "|watch";
        rows.push_back(row);
    }
    return rows;
}

LeaderboardWindow* BuildLeaderboardWindow(GameObject& canvas) {
    UiKit::Dialog d = UiKit::MakeDialog(canvas, "LeaderboardWindow", {640, 960}, "service.leaderboard.title",
                                        {0, 0}, UiKit::MenuDialog());
    auto* w = d.panel->AddComponent<LeaderboardWindow>();
    WireClose(d, w);
    // The constant keys serve when there is no quest manager; otherwise its own keys replace them.
    // Both lists run easy, normal, hard, as the tabs do.
    w->boards_ = {QuestManager::kRankKeyEasy, QuestManager::kRankKeyNormal, QuestManager::kRankKeyHard};
    if (const QuestManager* q = Roots().questManager)
        w->boards_ = {q->rankKeyEasy_, q->rankKeyNormal_, q->rankKeyHard_};
    const Color tabColors[] = {Palette::Green, Palette::Blue, Palette::Red, Palette::Orange};
    engine::Ref<LeaderboardWindow> ref(w);
    for (int i = 0; i < 4; ++i) {
        // Centres four tabs around zero: x is -210, -70, 70 and 210. At 132 wide, that leaves a
        // gap of 8 between neighbours.
        const float x = (static_cast<float>(i) - 1.5f) * 140.0f;
        UiKit::Key tab = UiKit::TextButton(d.panel, std::string("Tab") + kTabKeys[i], {132, 72}, {x, 300},
                                           UiKit::MenuKey(tabColors[i], 26), kTabKeys[i]);
        UiKit::OnClick(tab, [ref, i] {
            if (LeaderboardWindow* l = ref.Get()) l->ShowBoard(i);
        });
        GameObject* mark = UiKit::Node(d.panel, "TabMark", {120, 8}, {x, 256});
        UiKit::AddImage(mark, MenuArt::Pill(), Palette::Gold, true)->raycastTarget = false;
        // Marks are added in tab order because ShowBoard compares their position in this list with
        // shown_.
        w->tabMarks_.push_back(mark);
    }
    GameObject* well = UiKit::Node(d.panel, "List", {560, 560}, {0, -36});
    UiKit::AddImage(well, MenuArt::PanelInset(), Palette::PanelInset, true)->raycastTarget = false;
    for (int r = 0; r < LeaderboardWindow::kRows; ++r) {
        // Rows are 55 apart and 52 high, leaving a gap of 3. Starting at 250, a tenth row sits at
        // -245 and ends at -271, just inside the 560-high well; an eleventh would fall outside.
        const float y = 250 - r * 55.0f;
        GameObject* row = UiKit::Node(well, "Row", {540, 52}, {0, y});
        // The columns are packed closely across the 540-wide row: rank spans -270 to -214, score
        // -209 to -39, date -32 to 188, and the watch key 188 to 268. Widening one means moving
        // its neighbours.
        w->rank_[r] = UiKit::Label(row, "Rank", {56, 48}, {-242, 0},
                                   RowText(28, engine::TextAnchor::MiddleCenter, Palette::Ink));
        w->score_[r] = UiKit::Label(row, "Score", {170, 48}, {-124, 0},
                                    RowText(30, engine::TextAnchor::MiddleRight, Palette::Ink));
        w->date_[r] = UiKit::Label(row, "Date", {220, 48}, {78, 0},
                                   RowText(24, engine::TextAnchor::MiddleRight, Palette::InkSoft));
        // A small key at the row's end for a game that is among the kept replays.
        UiKit::KeyLook small = UiKit::MenuKey(Palette::Teal, 20);
        small.caption.shrinkTo = 12.0f;
        small.padLeft = small.padRight = 6.0f;
        const UiKit::Key watch =
            UiKit::TextButton(row, "WatchRowButton", {80, 44}, {228, 0}, small, "ui.watch.watch");
        UiKit::OnClick(watch, [ref, r] {
            if (LeaderboardWindow* l = ref.Get()) l->WatchRow(r + 1);
        });
        w->watch_[r] = watch.obj;
        // Hidden until ShowBoard finds a kept replay for this row.
        watch.obj->SetActive(false);
    }
    w->empty_ = UiKit::Label(well, "Empty", {480, 120}, {0, 0},
                             RowText(30, engine::TextAnchor::MiddleCenter, Palette::InkSoft),
                             "service.leaderboard.empty");
    UiKit::Picture(d.panel, "Trophy", MenuArt::IconSprite(Icon::Trophy), {72, 72}, {-230, -376},
                   Palette::Gold);
    // The best game of the board shown, on the stage screen; the daily board's share text.
    const UiKit::Key watch = UiKit::TextButton(d.panel, "WatchBestButton", {230, 64}, {-40, -376},
                                               UiKit::MenuKey(Palette::Blue, 24), "ui.watch.best");
    UiKit::OnClick(watch, [ref] {
        if (LeaderboardWindow* l = ref.Get()) l->WatchBest();
    });
    w->watchBest_ = watch.obj;
    const UiKit::Key share = UiKit::TextButton(d.panel, "DailyShareButton", {170, 64}, {180, -376},
                                               UiKit::MenuKey(Palette::Orange, 24), "ui.daily.shareKey");
    UiKit::OnClick(share, [ref] {
        if (LeaderboardWindow* l = ref.Get()) l->ShareDaily();
    });
    w->dailyShare_ = share.obj;
    share.obj->SetActive(false);
    d.root->SetActive(false);
    return w;
}

// ---- Achievements ------------------------------------------------------------------------------

void AchievementWindow::Refresh() {
    // Cleared before the early returns, so Rows() never reports lines from an earlier fill when
    // the content or the tables are absent.
    rows_.clear();
    if (!content_) return;
    for (GameObject* child : content_->Children()) GameObject::Destroy(child);
    const TableManager* tables = Roots().tables;
    if (!tables) return;
    const ServiceRecords records;
    const std::vector<Quillon::Kestrel::Desktop::AchievementEntry> kept = records.Achievements();
    // Finds an award's record by its code, or null if there is none. The pointer leads into kept,
    // which stays unchanged for the rest of this method.
    auto keptOf = [&](const std::string& name) -> const Quillon::Kestrel::Desktop::AchievementEntry* {
        for (const auto& e : kept)
            if (e.name == name) return &e;
        return nullptr;
    };
    int count = 0;
    for (const QuestGroup& group : tables->QuestTbl().questGroupList_) {
        for (const QuestData& q : group.questList_) {
            // Ordinary quests and achievements without a service code are left out; the code is
            // what links a quest to its record.
            if (!q.isAchievement_ || q.googleCode_.empty()) continue;
            const auto* entry = keptOf(q.googleCode_);
            // A record alone does not mean the award is won: an unlock time of zero counts as
            // still locked.
            const bool unlocked = entry && entry->unlocked_unix != 0;
            const std::string description =
                Filled(UiTranslator::GetString(std::string("quest.desc.") + ToString(q.questType_), 0),
                       GameManager::ConvIntToCommaString(q.value_));
            std::string state;
            if (unlocked) {
                state = Filled(UiTranslator::GetString("service.achievement.unlocked", 0),
                               DateOf(entry->unlocked_unix));
            } else if (const int64_t now = ProgressOf(q.questType_); now >= 0) {
                // Progress is capped at the target, so 1,250 toward 1,000 reads "1,000 / 1,000".
                // The minimum is taken in 64 bits before the cast, which keeps a large running
                // total from overflowing the int.
                state =
                    GameManager::ConvIntToCommaString(static_cast<int>(std::min<int64_t>(now, q.value_))) +
                    " / " + GameManager::ConvIntToCommaString(q.value_);
            }
            const std::string reward =
                q.rewardType_ == RewardType::Gold && q.rewardCount_ > 0
                    ? UiTranslator::Format("service.achievement.reward",
                                           {GameManager::ConvIntToCommaString(q.rewardCount_)})
                    : std::string();
            // Keeps the card's text for Rows(). The parts may be empty, but both separators
            // remain, so the state is always between them.
            rows_.push_back(description + "|" + state + "|" + reward);
            GameObject* cell = GameObject::Create("Achievement", content_);
            cell->AddComponent<engine::RectTransform>()->SetSize({540, kAwardRowHeight});
            UiKit::AddImage(cell, MenuArt::Pill(),
                            unlocked ? Color{1.0f, 0.80f, 0.20f, 0.22f} : Color{1.0f, 1.0f, 1.0f, 0.07f},
                            true)
                ->raycastTarget = false;
            UiKit::Picture(cell, "Medal", MenuArt::IconSprite(Icon::Medal), {60, 60}, {-228, 0},
                           unlocked ? Palette::Gold : Palette::Disabled);
            // Every award at one size: a long one takes a second line instead of shrinking, and all
            // keep clear of the card's right edge.
            LabelStyle desc =
                RowText(24, engine::TextAnchor::MiddleLeft, unlocked ? Palette::Ink : Palette::InkSoft);
            desc.wrap = true;
            desc.shrinkTo = 0.0f;
            // The description covers heights -15 to 47 on the card and the line below it -48 to
            // -20, so two lines of description do not touch the state. State and reward share that
            // lower line, spanning -182 to 58 and 60 to 230, which matches the description's left
            // and right edges.
            UiKit::Label(cell, "Description", {412, 62}, {24, 16}, desc)->text = description;
            LabelStyle st =
                RowText(22, engine::TextAnchor::MiddleLeft, unlocked ? Palette::Gold : Palette::InkSoft);
            st.shrinkTo = 0.0f;
            UiKit::Label(cell, "State", {240, 28}, {-62, -34}, st)->text = state;
            LabelStyle pays = RowText(22, engine::TextAnchor::MiddleRight, Palette::Gold);
            pays.bold = true;
            pays.shrinkTo = 0.0f;
            UiKit::Label(cell, "Reward", {170, 28}, {145, -34}, pays)->text = reward;
            ++count;
        }
    }
    if (auto* rt = content_->GetComponent<engine::RectTransform>())
        rt->sizeDelta = {0, std::max(0, count) * (kAwardRowHeight + 8.0f) + 10.0f};
}

// Each opening rebuilds the list, so awards and progress gained since the last one appear. Hiding
// leaves the cards as they are.
void AchievementWindow::WindowShowHide(bool show) {
    (root_ ? root_ : &gameObject())->SetActive(show);
    if (show) Refresh();
}

bool AchievementWindow::IsShown() const {
    return (root_ ? root_ : &gameObject())->activeSelf();
}

std::vector<std::string> AchievementWindow::Rows() const {
    return rows_;
}

AchievementWindow* BuildAchievementWindow(GameObject& canvas) {
    UiKit::Dialog d = UiKit::MakeDialog(canvas, "AchievementWindow", {640, 960}, "service.achievement.title",
                                        {0, 0}, UiKit::MenuDialog());
    auto* w = d.panel->AddComponent<AchievementWindow>();
    WireClose(d, w);
    // The cell size and the spacing of 8 must agree with the size Refresh gives its cards and with
    // its height sum.
    w->content_ = UiKit::ScrolledGrid(d.panel, {580, 760}, {0, -40}, 1200, 10, {540, kAwardRowHeight}, {0, 8},
                                      1, {MenuArt::PanelInset(), Palette::PanelInset, true});
    d.root->SetActive(false);
    return w;
}

// ---- Notices -------------------------------------------------------------------------------------

void NoticeToast::Update() {
    // Counts unscaled time, so a notice still runs out while game time is slowed or stopped.
    // show_sec is compared on each update, which lets a caller change it after the toast is made.
    shown_sec_ += engine::Time::UnscaledDeltaTime();
    if (shown_sec_ >= show_sec) GameObject::Destroy(&gameObject());
}

namespace {

// Shared by both kinds of notice. The label is 12 lower than the pill to keep the text off its
// edges, and the image ignores raycasts so the notice does not take clicks meant for what lies
// under it.
NoticeToast* Toast(GameObject& canvas, const std::string& text, float y, float height) {
    GameObject* toast = UiKit::Node(&canvas, "NoticeToast", {640, height}, {0, y});
    UiKit::AddImage(toast, MenuArt::Pill(), {0.06f, 0.07f, 0.18f, 0.92f}, true)->raycastTarget = false;
    LabelStyle st = UiKit::MenuText(26);
    st.wrap = true;
    UiKit::Label(toast, "Text", {600, height - 12}, {0, 0}, st)->text = text;
    return toast->AddComponent<NoticeToast>();
}

// Where notices and the service's windows go: the frontmost canvas drawn over the screen (the
// stage's windows, the menu), not a picture's own canvas such as the share card's.
GameObject* FrontCanvas() {
    engine::Canvas* best = nullptr;
    for (engine::Canvas* c : engine::FindObjectsOfType<engine::Canvas>()) {
        if (!c->IsActiveAndEnabled() || c->renderMode != engine::Canvas::RenderMode::ScreenSpaceOverlay)
            continue;
        // The search starts at the parent, because starting at the canvas's own object would find
        // the canvas itself. A canvas nested under another is skipped.
        if (GameObject* p = c->gameObject().parent(); p && p->GetComponentInParent<engine::Canvas>())
            continue;
        // The highest sorting order wins, and on a tie the first one found stays.
        if (!best || c->sortingOrder > best->sortingOrder) best = c;
    }
    // With no suitable overlay canvas, whichever canvas can be found is used. The result is null
    // when there is none, so callers must check it.
    if (!best) best = engine::FindObjectOfType<engine::Canvas>();
    return best ? &best->gameObject() : nullptr;
}

}  // namespace

NoticeToast* ShowNoticeToast(GameObject& canvas, const std::string& text) {
    // Between the menu's lowest key and the dashboard's line of cloud news, covering neither.
    return Toast(canvas, text, -322, 96);
}

// Returns an empty string for a quest that pays no gold, which ShowGoalNotices takes as a sign to
// skip it. The goal is worded first, with its target, and then placed into the outer sentence
// together with the reward.
std::string GoalReachedText(const QuestData& quest) {
    if (quest.rewardType_ != RewardType::Gold || quest.rewardCount_ <= 0) return {};
    const std::string goal = UiTranslator::Format(std::string("quest.goal.") + ToString(quest.questType_),
                                                  {GameManager::ConvIntToCommaString(quest.value_)});
    return UiTranslator::Format("quest.reached",
                                {goal, GameManager::ConvIntToCommaString(quest.rewardCount_)});
}

// Gathers the goals reached into one notice with a line for each, so several at once do not cover
// each other. Null entries and quests without a gold reward add no line, and if none remain no
// toast is made.
void ShowGoalNotices(const std::vector<const QuestData*>& reached) {
    std::string text;
    int lines = 0;
    for (const QuestData* quest : reached) {
        const std::string line = quest ? GoalReachedText(*quest) : std::string();
        if (line.empty()) continue;
        engine::Log::Info("Notice: " + line);
        text += (text.empty() ? "" : "\n") + line;
        ++lines;
    }
    if (lines == 0) return;
    if (GameObject* canvas = FrontCanvas()) {
        // The height and the display time grow with the line count: two lines give a height of 120
        // and 3 seconds more than kShow_sec.
        NoticeToast* toast = Toast(*canvas, text, 520, 40.0f + 40.0f * static_cast<float>(lines));
        toast->show_sec = NoticeToast::kShow_sec + 1.5 * lines;
    }
}

// ---- The service's way in ----------------------------------------------------------------------

namespace {

class Screens : public Quillon::Kestrel::Desktop::IGameServiceScreens {
  public:
    void ShowLeaderboards(const std::string& leaderboard) override {
        if (LeaderboardWindow* w = Leaderboards()) w->Open(leaderboard);
    }
    void ShowAchievements() override {
        if (AchievementWindow* w = Achievements()) w->WindowShowHide(true);
    }
    void ShowNotice(const std::string& text) override {
        // Logged before the canvas is looked up, so the text is recorded even when there is
        // nowhere to show it.
        engine::Log::Info("Notice: " + text);
        if (GameObject* canvas = CanvasObject()) ShowNoticeToast(*canvas, text);
    }
    // Joins up to two messages with a space: where the picture was saved, if a path was given, and
    // that something was copied. With neither, no notice appears.
    void ShowShareNotice(const std::string& savedPicture, bool copied) override {
        std::string notice;
        if (!savedPicture.empty()) notice = UiTranslator::Format("ui.share.saved", {savedPicture});
        if (copied) notice += (notice.empty() ? "" : " ") + UiTranslator::GetString("ui.share.copied", 0);
        if (!notice.empty()) ShowNotice(notice);
    }

  private:
    static GameObject* CanvasObject() { return FrontCanvas(); }
    // Returns the window already built while the reference still finds it, and otherwise builds a
    // new one on the canvas that is frontmost at that moment. Null means there was no canvas, and
    // the request is then dropped.
    LeaderboardWindow* Leaderboards() {
        if (LeaderboardWindow* w = leaderboards_.Get()) return w;
        GameObject* canvas = CanvasObject();
        if (!canvas) return nullptr;
        LeaderboardWindow* w = BuildLeaderboardWindow(*canvas);
        leaderboards_ = engine::Ref<LeaderboardWindow>(w);
        return w;
    }
    // Works as Leaderboards() does, with a reference of its own, so the two windows are created
    // independently.
    AchievementWindow* Achievements() {
        if (AchievementWindow* w = achievements_.Get()) return w;
        GameObject* canvas = CanvasObject();
        if (!canvas) return nullptr;
        AchievementWindow* w = BuildAchievementWindow(*canvas);
        achievements_ = engine::Ref<AchievementWindow>(w);
        return w;
    }
    engine::Ref<LeaderboardWindow> leaderboards_;
    engine::Ref<AchievementWindow> achievements_;
};

}  // namespace

// Hands the service a shared Screens object. No window is built here, so this can run before a
// canvas exists.
void InstallGameServiceScreens() {
    Quillon::Kestrel::Desktop::GameServiceScreens::Install(std::make_shared<Screens>());
}
