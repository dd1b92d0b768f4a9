#pragma once
// The game's sounds and pictures, made as the game's roots make them (sounds first, then the art)
// and installed while held, for a test or benchmark that draws screens or plays the game's sounds
// without the roots:
//
//   InstalledArt art;   // GameArt::Instance() and GameSounds::Instance() serve these until it goes
//
// With the program's art cache open (support/SharedArtCache) the pictures are read back from it,
// so a test program paints them once. A test that also needs the application's rewarded-video
// service holds an ads::RewardedAd::Installation beside it (the roots install that before both).

#include "shell/art/GameArt.h"
#include "shell/art/GameSounds.h"

struct InstalledArt {
    GameSounds::Installation sounds;
    GameArt::Installation art;
};
