#pragma once
// The stage screen's background canvas, behind the buckets: the panel behind the bucket row
// sized to the level's board, the border lines between columns, the combo meter left of the row,
// the level meter right of it, and the play screen's readouts: the score, the best score labelled
// as best, the level number, the lines toward the next level as a labelled bar, and the gold
// balance by a coin.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "stage/StageScreen.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine
class LevelData;

class BackgroundUiCanvas : public engine::Component, public IStageBackgroundCanvas {
  public:
    // References set by the scene builder.
    engine::Text* bestScore_ = nullptr;
    engine::Text* score_ = nullptr;
    engine::Image* bucketBase_ = nullptr;
    engine::Slider* comboSlider_ = nullptr;  // the combo multiplier, 1 to 5
    engine::Slider* levelSlider_ = nullptr;  // the level number
    engine::Text* levelText_ = nullptr;
    engine::Text* playTime_ = nullptr;
    engine::Text* bestCaption_ = nullptr;  // "Best" before the best score
    engine::Text* levelLabel_ = nullptr;   // "Level 3"
    engine::Slider* linesBar_ = nullptr;   // lines cleared toward the next level
    engine::Text* linesText_ = nullptr;    // "Lines 4/10" over the bar
    engine::Text* goldText_ = nullptr;     // the balance and the gold caught in play, by the coin
    float sliderXMargin_ = 0.15f;
    float sliderYPos_ = 0.1f;
    float worldPosToUIPosRate = 100.0f;
    engine::Template bucketBorderLine_;  // one border line, a widget with its height set

    void Init(const LevelData& levelData, const StageBoardLayout& board) override;
    void ResetByLevel(const LevelData& levelData, const StageBoardLayout& board) override;
    void InitBucketArea(const LevelData& levelData);
    void UpdateUI(const StageProgress& progress) override;
    // The gold counter rises to a caught ring's gold over this many seconds.
    static constexpr float kGoldCountSeconds = 0.4f;

    const std::vector<engine::GameObject*>& borderLineList() const { return borderLineList_; }
    // One bright line per column at the height of its capacity: a ring past it is an overflow.
    const std::vector<engine::Image*>& capacityLines() const { return capacityLines_; }
    const std::vector<engine::Image*>& dangerTints() const { return dangerTints_; }
    // Whether the column's line warns (it is within kDangerRings rings of its capacity), as of the
    // stage's last word.
    bool ColumnInDanger(int bucketIndex) const;
    static constexpr int kDangerRings = 2;
    static constexpr engine::Color kCapacityColor{0.85f, 0.95f, 1.0f, 0.9f};
    static constexpr engine::Color kDangerColor{1.0f, 0.25f, 0.2f, 1.0f};

    // The readouts under the board (level, lines, score, best, gold), set by the scene builder.
    // A mover that carries more rings than its default reaches lower: the readouts move down
    // below its reach and the view grows by as much around the board's middle (the camera and the
    // camera canvases alike), so no ring of the mover ever passes over them.
    std::vector<engine::GameObject*> readouts_;
    std::vector<engine::Canvas*> cameraCanvases_;  // the stage's canvases in front of its camera
    // How far (world units) the readouts stand below their place for the default mover.
    float ReadoutDrop() const { return readoutDrop_; }
    void FitToMover(int moverCapacity);

    // "Level 3" and "Lines 4/10" in the language in force.
    static std::string LevelCaption(int level);
    static std::string LinesCaption(int lines, int goal);

  private:
    void ShowProgress();
    StageBoardLayout board_;
    StageProgress progress_;
    void ShowDanger();
    std::vector<engine::Image*> capacityLines_;
    std::vector<engine::Image*> dangerTints_;  // a red glow behind a column in danger
    int capacity_ = 0;
    float readoutDrop_ = 0.0f;
    std::vector<engine::Vector3> readoutHomes_;  // the readouts' places for the default mover
    std::vector<engine::GameObject*> borderLineList_;
    int shownLevel_ = -1;
    int shownLines_ = -1;
    int shownGoal_ = -1;
    int shownGold_ = -2;
    int shownUnpaid_ = 0;
    float goldFrom_ = 0.0f;  // where the counter's rise began, and when
    double goldSince_ = -1.0;
    int storedBest_ = 0;
    int shownBest_ = -1;
    int shownScore_ = 0;
    bool scoreShown_ = false;
};
