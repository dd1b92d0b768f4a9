#pragma once
// A watched game as an animated GIF: the board drawn plainly (the columns' glass, every ring in its
// colour, the mover under its column) on the night sky, portrait, ten frames a second, each frame
// only the rectangle that changed since the one before (giflib's encoder).

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "stage/StageReplay.h"

struct ReplayGifFrame {
    StageBoardSnapshot board;
    int moverColumn = -1;
};

struct ReplayGifLook {
    int width = 180;
    int height = 320;
    int delay_cs = 10;                      // hundredths of a second a frame
    std::vector<engine::Color> ringColors;  // by ring kind; a kind without one is drawn white
};

// Writes the frames; false and a reason when the file cannot be made.
bool WriteReplayGif(const std::string& path, const std::vector<ReplayGifFrame>& frames,
                    const ReplayGifLook& look, std::string* error);
