/*
 * Defines the quest types together with the names under which QuestTable recognises them in its
 * CSV, so changing a returned name also changes which table text is accepted.
 */
#pragma once
// Which result of a game (or of all games together) a quest measures.

#include <cstdint>

enum class QuestType : std::int32_t {
    None = 0,
    ScoreHigh = 1,
    ScoreAccum = 2,
    ScoreEasy = 3,
    ScoreNormal = 4,
    ScoreHard = 5,
    LevelHigh = 6,
    LevelAccum = 7,
    LineHigh = 8,
    LineAccum = 9,
};

// The switch has no default, which lets a compiler warn about an enumerator without a name.
// "Unknown" is reached only by a number cast to the type that matches no enumerator.
constexpr const char* ToString(QuestType value) {
    switch (value) {
        case QuestType::None:
            return "None";
        case QuestType::ScoreHigh:
            return "ScoreHigh";
        case QuestType::ScoreAccum:
            return "ScoreAccum";
        case QuestType::ScoreEasy:
            return "ScoreEasy";
        case QuestType::ScoreNormal:
            return "ScoreNormal";
        case QuestType::ScoreHard:
            return "ScoreHard";
        case QuestType::LevelHigh:
            return "LevelHigh";
        case QuestType::LevelAccum:
            return "LevelAccum";
        case QuestType::LineHigh:
            return "LineHigh";
        case QuestType::LineAccum:
            return "LineAccum";
    }
    return "Unknown";
}
