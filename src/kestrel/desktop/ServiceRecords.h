#pragma once
// The desktop game service's records, kept in the data folder's SQLite store beside the
// preferences: every submitted score of every leaderboard with the time it was submitted, and
// every achievement with its steps and the time it was unlocked. Each call opens the file, does
// its work in one statement or transaction and closes it, so two runs never hold it open.

#include <cstdint>
#include <string>
#include <vector>

namespace Quillon::Kestrel::Desktop {

struct ScoreEntry {
    int64_t score = 0;
    int64_t submitted_unix = 0;  // seconds since 1970, UTC
};

struct AchievementEntry {
    std::string name;
    int32_t steps = 0;
    int32_t maximum = 0;        // 0: a plain unlock without steps
    int64_t unlocked_unix = 0;  // 0: not unlocked yet
};

class ServiceRecords {
  public:
    // The store file: the data folder's prefs.sqlite3 unless a path is given.
    explicit ServiceRecords(std::string path = {});

    // Each returns false with an error line when the store cannot be written.
    bool SubmitScore(const std::string& leaderboard, int64_t score, int64_t now_unix);
    bool Unlock(const std::string& name, int64_t now_unix);
    bool Increment(const std::string& name, int32_t numSteps, int32_t maximum, int64_t now_unix);
    bool SetSteps(const std::string& name, int32_t current, int32_t maximum, int64_t now_unix);

    // The best `count` scores of a leaderboard, highest first (equal scores: the earlier first).
    std::vector<ScoreEntry> TopScores(const std::string& leaderboard, int count) const;
    // The highest score of a leaderboard (score 0 and time 0 when none).
    ScoreEntry Best(const std::string& leaderboard) const;
    // Every achievement that has steps or is unlocked, by name.
    std::vector<AchievementEntry> Achievements() const;
    AchievementEntry Achievement(const std::string& name) const;

    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace Quillon::Kestrel::Desktop
