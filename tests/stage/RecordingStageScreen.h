#pragma once
// A stage screen that draws nothing: it records, in order, what the stage asked of its front
// canvas, its background canvas and its row flash. The stage tests run the stage against it.

#include <string>
#include <vector>

#include "data/LevelData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Texture.h"
#include "stage/GameStageManager.h"
#include "stage/StageBoard.h"
#include "stage/StageScreen.h"

struct StageScreenRecord {
    // Every call but the background's per-frame UpdateUI, e.g. "ui.Init 1" (with the level
    // number), "ui.RemoveMultiLine 2", "bg.ResetByLevel 2", "row.Play".
    std::vector<std::string> calls;
    std::vector<int> chains;  // the line counts RemoveMultiLine was given
    struct Score {
        int torusTypeId;
        int score;
        float xScore;
        float worldPosY;
    };
    std::vector<Score> scores;  // the floating scores asked for
    std::vector<int> bonuses;   // the chain bonuses shown, in order
    int updates = 0;            // UpdateUI calls
    BaseState* continueState = nullptr;
    BaseState* gameOverState = nullptr;

    void Add(std::string call) { calls.push_back(std::move(call)); }
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call ? 1 : 0;
        return n;
    }
};

class RecordingUiCanvas : public IStageUiCanvas {
  public:
    explicit RecordingUiCanvas(StageScreenRecord& r) : r_(r) {}
    void Init(const LevelData& levelData) override { r_.Add("ui.Init " + std::to_string(levelData.level_)); }
    void ResetByLevel(const LevelData& levelData) override {
        r_.Add("ui.ResetByLevel " + std::to_string(levelData.level_));
    }
    void HidePanels() override { r_.Add("ui.HidePanels"); }
    void ShowFxAddScore(const RowScore& row) override {
        r_.Add("ui.ShowFxAddScore");
        r_.scores.push_back({row.torusTypeId, row.score, row.xScore, row.worldPosY});
    }
    void ShowChainBonus(int bonus, float) override {
        r_.Add("ui.ShowChainBonus " + std::to_string(bonus));
        r_.bonuses.push_back(bonus);
    }
    void RemoveMultiLine(int lines) override {
        r_.Add("ui.RemoveMultiLine " + std::to_string(lines));
        r_.chains.push_back(lines);
    }
    void ShowContinuePanel(const StageSummary&) override { r_.Add("ui.ShowContinuePanel"); }
    void ShowGameOverPanel(const StageSummary&) override { r_.Add("ui.ShowGameOverPanel"); }
    void ShowItemSelectPanel() override { r_.Add("ui.ShowItemSelectPanel"); }
    void ShowHidePausePanel(bool show) override { r_.Add(show ? "ui.ShowPausePanel" : "ui.HidePausePanel"); }
    void ShowGoldGroup() override { r_.Add("ui.ShowGoldGroup"); }
    void MoveRefused(int bucketIndex) override { r_.Add("ui.MoveRefused " + std::to_string(bucketIndex)); }
    void GoldRingCollected(int bucketIndex) override {
        r_.Add("ui.GoldRingCollected " + std::to_string(bucketIndex));
    }
    void ColumnInDanger(int bucketIndex) override {
        r_.Add("ui.ColumnInDanger " + std::to_string(bucketIndex));
    }
    void ColumnOverflowed(int bucketIndex) override {
        r_.Add("ui.ColumnOverflowed " + std::to_string(bucketIndex));
    }
    void SetContinueState(BaseState* state) override { r_.continueState = state; }
    void SetGameOverState(BaseState* state) override { r_.gameOverState = state; }

  private:
    StageScreenRecord& r_;
};

class RecordingBackgroundCanvas : public IStageBackgroundCanvas {
  public:
    explicit RecordingBackgroundCanvas(StageScreenRecord& r) : r_(r) {}
    void Init(const LevelData& levelData, const StageBoardLayout&) override {
        r_.Add("bg.Init " + std::to_string(levelData.level_));
    }
    void ResetByLevel(const LevelData& levelData, const StageBoardLayout&) override {
        r_.Add("bg.ResetByLevel " + std::to_string(levelData.level_));
    }
    void UpdateUI(const StageProgress&) override { ++r_.updates; }

  private:
    StageScreenRecord& r_;
};

// The row flash: it records Init and Play and stays where the stage put it.
class RecordingRowEffect : public engine::Component, public IStageRowEffect {
  public:
    StageScreenRecord* record = nullptr;
    void Init() override {
        if (record) record->Add("row.Init");
    }
    void Play() override {
        if (record) record->Add("row.Play");
    }
};

class RecordingStageScreen {
  public:
    StageScreenRecord record;
    RecordingUiCanvas ui{record};
    RecordingBackgroundCanvas background{record};

    // Gives the stage this screen and a row flash (an object named FxRemoveLine) that records.
    void Attach(GameStageManager& stage) {
        stage.uiCanvas = &ui;
        stage.bgUiCanvas = &background;
        StageScreenRecord* r = &record;
        stage.fxRemoveLinePrefNew_ = engine::Template("FxRemoveLine", [r](engine::GameObject& root) {
            root.AddComponent<RecordingRowEffect>()->record = r;
        });
    }
};

// Plain pictures for the board: a small blank texture of its own for every ring type, so that
// the rings' images can still be told apart.
inline const StageBoardArt& PlaceholderBoardArt() {
    static const StageBoardArt art = [] {
        StageBoardArt a;
        auto blank = [](const std::string& name) {
            return engine::Sprite(engine::Texture::Create(4, 4, name));
        };
        for (int i = 0; i < 10; ++i) {
            a.torusImages.push_back(blank("torus" + std::to_string(i)));
            a.torusColors.push_back(
                {0.1f * static_cast<float>(i), 0.5f, 1.0f - 0.1f * static_cast<float>(i), 1.0f});
        }
        a.specialTorus = blank("special");
        a.errorTorus = blank("error");
        a.goldGlow = blank("goldGlow");
        a.bucketGlass = blank("glass");
        a.bucketCover = blank("cover");
        a.moverDefault = blank("mover");
        a.moverExtended = blank("moverExtended");
        return a;
    }();
    return art;
}

// The stage scene with a recording screen: the camera, the board with plain pictures, the
// screen attached and the controller switched on.
inline GameStageManager* BuildRecordedStage(StageHost* host, RecordingStageScreen& screen) {
    BuildStageCamera();
    GameStageManager* stage = BuildStageBoard(host, PlaceholderBoardArt());
    screen.Attach(*stage);
    stage->gameObject().SetActive(true);
    return stage;
}
