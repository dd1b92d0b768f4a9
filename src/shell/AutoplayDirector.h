#pragma once
// Drives the menus for --autoplay: from the main menu it picks Easy and confirms the item
// selection, in a game it lets the stage's autoplayer play, and after game over it goes back to
// the main menu and starts again. It reports each level reached, leaves screenshots of the run in
// the data folder, and sums up games and the best score at the end.

#include <string>

#include "engine/core/Component.h"

class AutoplayDirector : public engine::Component {
  public:
    // Games that reached game over, each counted once.
    int GamesPlayed() const { return gamesPlayed_; }

  protected:
    void Update() override;
    void OnApplicationQuit() override;

  private:
    void InMainMenu();
    void InTutorial();
    void InGameStage();
    bool Call(const char* op);
    // A screenshot in the data folder; beyond the first few only when `always` (game overs).
    void Shot(const std::string& name, bool always = false);

    int lastScene_ = -1;
    float sceneSince_ = 0.0f;
    int menuStep_ = 0;
    int lastLevel_ = 0;
    int bestLevel_ = 0;
    int gameSerial_ = -1;
    bool gameOverSeen_ = false;
    float gameOverSince_ = -1.0f;  // when this game's over was seen, until its picture is taken
    int gamesPlayed_ = 0;
    int shots_ = 0;
};
