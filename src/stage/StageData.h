#pragma once
// Score, level and line counts of one game; quest progress also keeps its running totals in one.

class StageData {
  public:
    virtual ~StageData() = default;

    int Score = 0;
    int Level = 0;       // the level in force, 1 for the first
    int Lines = 0;       // toward the current level's goal
    int TotalLines = 0;  // the whole game

    void AddScore(int addVal) { Score += addVal; }
    void AddLines(int addVal) {
        Lines += addVal;
        TotalLines += addVal;
    }
};
