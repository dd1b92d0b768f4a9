#pragma once
// The desktop game service's windows, in the look of the game's menus: the leaderboards (the ten
// best scores of each difficulty with their dates, the player's best marked) and the achievements
// (every achievement of the quest table with its description, the player's progress or the date
// it was unlocked, and the gold it pays). They read the records the desktop game service keeps in the data
// folder's store. InstallGameServiceScreens lets the service open them on the current scene's canvas.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class QuestData;

class LeaderboardWindow : public engine::Component {
  public:
    static constexpr int kRows = 10;
    // The boards in the tabs' order: Easy, Normal, Hard.
    std::vector<std::string> boards_;
    engine::Text* rank_[kRows] = {};
    engine::Text* score_[kRows] = {};
    engine::Text* date_[kRows] = {};
    // Each row's "Watch" key, shown when its game is among the kept replays, and that game's file.
    engine::GameObject* watch_[kRows] = {};
    std::string rowReplay_[kRows];
    engine::Text* empty_ = nullptr;
    std::vector<engine::GameObject*> tabMarks_;
    int shown_ = 0;
    engine::GameObject* root_ = nullptr;  // the dialog's backdrop, shown and hidden with it
    // The tab after the three boards: the daily board's counted try and streak.
    static constexpr int kDailyTab = 3;
    engine::GameObject* watchBest_ = nullptr;
    engine::GameObject* dailyShare_ = nullptr;
    void ShowDaily();
    // Watches the best kept game of the board shown (today's counted try on the daily tab).
    void WatchBest();
    // Watches the game of row `row` (from 1, as the ranks read) when it has a kept replay.
    void WatchRow(int row);
    // Shares the day's try as text ("Torello daily 2027-01-05: ...").
    void ShareDaily();

    // Shows the board (an index of boards_) and fills its rows from the records.
    void ShowBoard(int index);
    // Opens on the board named (the first one for an empty or unknown name).
    void Open(const std::string& board);
    void WindowShowHide(bool show);
    bool IsShown() const;
    // The rows as shown: "rank|score|date", the best one ending in "|best", a row with a "Watch"
    // key ending in "|watch".
    std::vector<std::string> Rows() const;

  private:
    void WatchFile(const std::string& path);
};

class AchievementWindow : public engine::Component {
  public:
    engine::GameObject* content_ = nullptr;
    engine::GameObject* root_ = nullptr;

    // Rebuilds the list from the quest table, the player's records and the service's records.
    void Refresh();
    void WindowShowHide(bool show);
    bool IsShown() const;
    // One line per achievement as shown: "description|progress or unlock date|reward".
    std::vector<std::string> Rows() const;

  private:
    std::vector<std::string> rows_;
};

// A short notice at the bottom of the screen that goes by itself after a few seconds.
class NoticeToast : public engine::Component {
  public:
    static constexpr double kShow_sec = 3.5;
    double show_sec = kShow_sec;

  protected:
    void Update() override;

  private:
    double shown_sec_ = 0;
};
NoticeToast* ShowNoticeToast(engine::GameObject& canvas, const std::string& text);

// "Goal reached: 50 rows cleared, +50 gold" in the player's language, for a quest that pays gold
// (empty for one that pays nothing).
std::string GoalReachedText(const QuestData& quest);
// The goals a game just reached that paid gold, one line each, near the top of the screen (over
// the score, clear of the game-over window's keys); also logged as notices.
void ShowGoalNotices(const std::vector<const QuestData*>& reached);

LeaderboardWindow* BuildLeaderboardWindow(engine::GameObject& canvas);
AchievementWindow* BuildAchievementWindow(engine::GameObject& canvas);

// Lets the desktop game service open these windows (and show notices) on the canvas of the scene
// that runs when it is asked.
void InstallGameServiceScreens();
