#pragma once
// The game's scenes; the value is also the scene's index in the scene list.

#include <cstdint>

enum class SceneType : int32_t { Entry = 0, MainMenu = 1, GameStage = 2, Tutorial = 3 };

constexpr const char* ToString(SceneType s) {
    switch (s) {
        case SceneType::Entry:
            return "Entry";
        case SceneType::MainMenu:
            return "MainMenu";
        case SceneType::GameStage:
            return "GameStage";
        case SceneType::Tutorial:
            return "Tutorial";
    }
    return "Entry";
}
