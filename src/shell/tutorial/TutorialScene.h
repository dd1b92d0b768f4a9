#pragma once
// Builds the tutorial scene (SceneType Tutorial): the tutorial player over a little demo board
// whose animated pages show the gestures: moving the cart, pulling a ring down, pushing one up,
// clearing a row of one colour, chains, and the wild ring.

namespace engine {
class Scene;
}
class Tutorial;

void BuildTutorialScene(engine::Scene& scene);
// The same scene; returns the tutorial player.
Tutorial* BuildTutorial();

// The tutorial's operations a script may call ("call Tutorial.OnNextButtonClick").
void RegisterTutorialAutomation();
