#pragma once
// The whole stage scene as the game builds it (the board with the game's art, both stage-screen
// canvases, the effects and the windows), in the stage tests' runtime and host.

#include <string>

#include "engine/ui/Text.h"
#include "shell/stagescreen/BackgroundUiCanvas.h"
#include "shell/stagescreen/GameStageScene.h"
#include "shell/stagescreen/GameStageUiCanvas.h"
#include "stage/GameStageResourceManager.h"
#include "stage/StageFixture.h"
#include "stage/StageScreen.h"
#include "support/InstalledArt.h"

class StageScreenTest : public StageTest {
  protected:
    // The game's pictures and sounds, installed before the scene is built.
    InstalledArt installedArt;

    GameStageManager* BuildScene(engine::Scene& scene) override { return BuildGameStageScene(scene, &host); }

    GameStageUiCanvas* Ui() const { return dynamic_cast<GameStageUiCanvas*>(stage->uiCanvas); }
    BackgroundUiCanvas* Bg() const { return dynamic_cast<BackgroundUiCanvas*>(stage->bgUiCanvas); }
    // A cleared row's points as the stage tells them: the ring type's colour from the stage's art.
    RowScore Row(int torusTypeId, int score, float xScore, float worldPosY) const {
        RowScore row;
        row.torusTypeId = torusTypeId;
        if (stage->resourceManager) row.color = stage->resourceManager->GetTorusColor(torusTypeId);
        row.score = score;
        row.xScore = xScore;
        row.worldPosY = worldPosY;
        return row;
    }
    bool BannerShown() const { return Ui()->removeMultiLine_->gameObject().activeSelf(); }
    std::string BannerText() const { return Ui()->removeMultiLine_->text; }
};
