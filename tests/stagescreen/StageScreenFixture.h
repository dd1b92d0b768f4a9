#pragma once
// The whole stage scene as the game builds it (the board with the game's art, both stage-screen
// canvases, the effects and the windows), in the stage tests' runtime and host.

#include <string>

#include "engine/ui/Text.h"
#include "shell/stagescreen/BackgroundUiCanvas.h"
#include "shell/stagescreen/GameStageScene.h"
#include "shell/stagescreen/GameStageUiCanvas.h"
#include "stage/StageFixture.h"
#include "support/InstalledArt.h"

class StageScreenTest : public StageTest {
  protected:
    // The game's pictures and sounds, installed before the scene is built.
    InstalledArt installedArt;

    GameStageManager* BuildScene(engine::Scene& scene) override { return BuildGameStageScene(scene, &host); }

    GameStageUiCanvas* Ui() const { return dynamic_cast<GameStageUiCanvas*>(stage->uiCanvas); }
    BackgroundUiCanvas* Bg() const { return dynamic_cast<BackgroundUiCanvas*>(stage->bgUiCanvas); }
    bool BannerShown() const { return Ui()->removeMultiLine_->gameObject().activeSelf(); }
    std::string BannerText() const { return Ui()->removeMultiLine_->text; }
};
