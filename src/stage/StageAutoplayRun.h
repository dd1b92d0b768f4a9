#pragma once
// `torello --autoplay`: the stage scene on its own, played by the autoplayer on Easy with the
// shipped tables, in a window or headless. Each finished game is logged with its score.

namespace engine {
class Application;
}

// Registers and loads the stage scene for the autoplayer; call from the application's setup.
void StartStageAutoplay(engine::Application& app);
