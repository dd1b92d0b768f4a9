#include "shell/AutoplayDirector.h"

#include <string>

#include "engine/app/Automation.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/render/Display.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"
#include "shell/GameManager.h"
#include "stage/GameStageManager.h"
#include "stage/StageResultData.h"
#include "stage/StageStateManager.h"

namespace {
constexpr float kMenuDelay_sec = 1.0f;
// How long the game-over window stands before its picture is taken and the run goes back to the
// menu: its opening frames are drawn by then (pictures resampled over a few frames), so the picture
// is the one shown, read back, and the score has counted up. Shorter than the stage's own player's
// wait, which would start a new game instead.
constexpr float kGameOverLook_sec = 0.5f;
constexpr int kMaxShots = 12;  // the menu and level pictures; every game over has its own
}  // namespace

bool AutoplayDirector::Call(const char* op) {
    const std::string text(op);
    const size_t dot = text.find('.');
    std::string error;
    return engine::Automation::Call(text.substr(0, dot), text.substr(dot + 1), std::nullopt, error);
}

void AutoplayDirector::Shot(const std::string& name, bool always) {
    engine::Display* display = engine::Display::Current();
    if (!display || (!always && shots_ >= kMaxShots)) return;
    if (!always) ++shots_;
    display->SaveScreenshotInBackground(engine::Paths::PersistentDataPath() + "/autoplay-" + name + ".png");
}

void AutoplayDirector::Update() {
    // Before the entry scene exists there is no manager to drive yet.
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->Started()) return;
    const int scene = static_cast<int>(gm->CurrentScene);
    const float now = static_cast<float>(engine::Time::GameTime());
    if (scene != lastScene_) {
        lastScene_ = scene;
        sceneSince_ = now;
        menuStep_ = 0;
        // Each load of the stage scene has a stage of its own, whose result serials start again.
        gameSerial_ = -1;
        gameOverSeen_ = false;
        gameOverSince_ = -1.0f;
    }
    if (now - sceneSince_ < kMenuDelay_sec) return;
    switch (gm->CurrentScene) {
        case SceneType::MainMenu:
            InMainMenu();
            break;
        case SceneType::Tutorial:
            InTutorial();
            break;
        case SceneType::GameStage:
            InGameStage();
            break;
        case SceneType::Entry:
            break;
    }
}

void AutoplayDirector::InMainMenu() {
    GameManager* gm = GameManager::Instance();
    if (menuStep_ == 0) {
        Shot("mainmenu");
        Call("RewardWindow.OnOkButtonClick");  // a daily reward may be waiting
        if (!Call("MainMenuCanvas.OnEasyButtonClick")) {
            gm->player().currentLevelDifficulty_ = LevelDifficulty::Easy;
        }
        menuStep_ = 1;
        sceneSince_ = static_cast<float>(engine::Time::GameTime());
        return;
    }
    if (menuStep_ == 1) {
        menuStep_ = 2;
        const bool confirmed = Call("ShopItemGroup.OnReadyButtonClick");
        if (!confirmed || !Call("MainMenuCanvas.OnReadyButtonClick")) {
            gm->player().ClearItemList();
            gm->ChangeScene(SceneType::MainMenu, SceneType::GameStage);
        }
    }
}

void AutoplayDirector::InTutorial() {
    if (menuStep_ != 0) return;
    menuStep_ = 1;
    if (!Call("Tutorial.OnBackButtonClick")) {
        GameManager* gm = GameManager::Instance();
        gm->player().CompleteTutorial();
        gm->ChangeScene(SceneType::Tutorial, SceneType::MainMenu);
    }
}

void AutoplayDirector::InGameStage() {
    GameStageManager* stage = engine::FindObjectOfType<GameStageManager>();
    if (!stage) return;
    if (const StageResultData* result = stage->stageData()) {
        if (stage->resultSerial() != gameSerial_) {
            gameSerial_ = stage->resultSerial();
            lastLevel_ = 0;
            gameOverSeen_ = false;
        }
        if (result->Level != lastLevel_) {
            lastLevel_ = result->Level;
            engine::Log::Info("autoplay: level " + std::to_string(lastLevel_) + ", score " +
                              std::to_string(result->Score));
            if (lastLevel_ > bestLevel_) {
                bestLevel_ = lastLevel_;
                Shot("level-" + std::to_string(lastLevel_));
            }
        }
    }
    if (stage->State() == StageState::SS_GameOver && !gameOverSeen_) {
        gameOverSeen_ = true;
        ++gamesPlayed_;
        const StageResultData* result = stage->stageData();
        engine::Log::Info("StageAutoPlayer game " + std::to_string(gamesPlayed_) + ": score " +
                          std::to_string(result ? result->Score : 0) + ", level " +
                          std::to_string(result ? result->Level : 0) + ", lines " +
                          std::to_string(result ? result->TotalLines : 0));
        gameOverSince_ = static_cast<float>(engine::Time::GameTime());
    }
    if (gameOverSince_ >= 0.0f && engine::Time::GameTime() - gameOverSince_ >= kGameOverLook_sec) {
        gameOverSince_ = -1.0f;
        if (stage->State() != StageState::SS_GameOver) return;
        Shot("gameover-" + std::to_string(gamesPlayed_), true);
        // Back to the main menu before the stage's own player would start a new game here.
        stage->OnMainMenuButtonClick();
    }
}

void AutoplayDirector::OnApplicationQuit() {
    GameManager* gm = engine::FindObjectOfType<GameManager>();
    int best = gm ? gm->questManager().scoreHigh_ : 0;
    // A game still running when the run ends counts toward the best it showed.
    if (GameStageManager* stage = engine::FindObjectOfType<GameStageManager>()) {
        if (const StageResultData* result = stage->stageData(); result && result->Score > best)
            best = result->Score;
    }
    engine::Log::Info("autoplay: games played " + std::to_string(gamesPlayed_) + ", best score " +
                      std::to_string(best));
}
