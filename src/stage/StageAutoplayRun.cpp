/*
 * Sets up the stage scene to run by itself: the tables are loaded, a host is made from the level
 * table, and the scene builder receives that host when the scene loads.
 */
#include "stage/StageAutoplayRun.h"

#include <memory>

#include "data/TableManager.h"
#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/render/Display.h"
#include "shell/SceneType.h"
#include "stage/GameStageScene.h"
#include "stage/StandaloneStageHost.h"

namespace {

// The host is made from the tables, so they are declared before it and destroyed after it.
struct AutoplayRun {
    TableManager tables;
    std::unique_ptr<StandaloneStageHost> host;
    engine::Display display;
};

}  // namespace

void StartStageAutoplay(engine::Application& app) {
    // Static, because the shutdown and scene callbacks run after this function has returned and
    // use it without capturing it.
    static AutoplayRun run;
    run.tables.LoadTables();
    run.host = std::make_unique<StandaloneStageHost>(run.tables.LevelTbl());
    // Headless runs draw nothing: soak and balance runs go as fast as the stage does.
    if (!app.Headless()) run.display.Open(app, "Torello");
    app.shuttingDown.Subscribe([] {
        engine::Log::Info("StageAutoPlayer finished " + std::to_string(run.host->gamesRecorded) + " games, best score " +
                          std::to_string(run.host->bestScore));
    });
    const int index = static_cast<int>(SceneType::GameStage);
    app.GetRuntime().Scenes().Register(index, ToString(SceneType::GameStage),
                                       [](engine::Scene& scene) { BuildGameStageScene(scene, run.host.get()); });
    app.GetRuntime().Scenes().LoadScene(index);
}
