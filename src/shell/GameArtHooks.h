#pragma once
// Puts the game's drawn pictures and synthesized sounds into the shared resources.

class ResourceManager;

void FillGameArt(ResourceManager& resources);
