#pragma once
// Builds the main menu scene (SceneType MainMenu): a camera, the menu canvas with the gold
// display, the rewarded-video key, the three difficulty keys with the best mark, the option and
// help keys, the service dashboard with its cloud wait panel, and the dialogs (item selection,
// options, languages, reward, quit), all wired to MainMenuCanvas.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class MainMenuCanvas;

void BuildMainMenuScene(engine::Scene& scene);
// The menu's widgets under an existing canvas object (the scene builder's second half; tests).
MainMenuCanvas* BuildMainMenuCanvas(engine::GameObject& canvas);

// Script operations of the menu, the dialogs and the dashboard ("call MainMenuCanvas.OnEasyButtonClick").
void RegisterMainMenuAutomation();
void RegisterWindowsAutomation();
void RegisterDashboardAutomation();
