#pragma once
// The player's daily board: the first game of a UTC day on its board is the day's counted try
// (its score is the day's best), later ones that day are practice; days in a row with a counted
// try make the streak. Kept in the preference store (DailyDate, DailyScore, DailyLevel, DailyRows,
// DailyStreak).

#include <string>

struct StageReplay;

class DailyRecord {
  public:
    struct Stats {
        std::string today;  // the UTC date now
        std::string date;   // the date of the last counted try ("" when none)
        int score = 0;      // that try's
        int level = 0;
        int rows = 0;
        int streak = 0;  // days in a row up to today or yesterday; 0 once a day was missed
        bool playedToday = false;
    };

    static std::string Today();
    // The next games on the stage are today's daily board, until the stage is left.
    static void Begin();
    static void End();
    static bool Active();
    static const std::string& Date();

    // A finished game of the daily board: counted when it is the first of its date.
    static void Recorded(const StageReplay& replay);
    static Stats Get();
    // "Torello daily 2027-01-05: 12,340, level 5, 38 rows", in the player's language.
    static std::string ShareText(const Stats& stats);
};
