#include "shell/GameArtHooks.h"

#include "shell/ResourceManager.h"

void FillGameArt(ResourceManager&) {}
