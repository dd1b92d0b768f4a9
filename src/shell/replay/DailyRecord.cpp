/*
 * Keeps the counted daily try and its streak in the preference store, next to a program-wide
 * session that says whether the stage is playing the daily board. Begin fixes the session's date,
 * so Date stays the same when midnight passes during a game. Recorded goes by the date in the
 * replay's header, not by the session, and writes nothing when the stored date is the same or a
 * later one. Get reads the same keys back and judges the streak against today.
 */
#include "shell/replay/DailyRecord.h"

#include "data/UiTranslator.h"
#include "engine/core/DateTime.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "shell/GameManager.h"
#include "stage/DailyBoard.h"
#include "stage/StageReplay.h"

namespace {

struct Session {
    bool active = false;
    std::string date;
};

Session& Current() {
    static Session s;
    return s;
}

// Replaces the first occurrence of a three-character mark such as {0}; a text without the mark
// stays as it is.
void Put(std::string& text, const char* mark, const std::string& value) {
    const std::size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, 3, value);
}

}  // namespace

std::string DailyRecord::Today() {
    const int64_t now_sec = (engine::DateTime::UtcNow().Ticks() - engine::DateTime::UnixEpochTicks) /
                            engine::TimeSpan::TicksPerSecond;
    return DailyBoard::DateOf(now_sec);
}

void DailyRecord::Begin() {
    Current() = Session{true, Today()};
}

void DailyRecord::End() {
    Current() = Session{};
}

bool DailyRecord::Active() {
    return Current().active;
}

const std::string& DailyRecord::Date() {
    return Current().date;
}

void DailyRecord::Recorded(const StageReplay& replay) {
    const std::string& date = replay.header.daily;
    if (date.empty()) return;
    engine::PreferenceStore& prefs = engine::Prefs();
    const std::string last = prefs.GetString("DailyDate");
    if (last == date) {
        engine::Log::Info("Daily " + date + ": a practice game, the day's try is counted already");
        return;
    }
    // With no date stored the gap becomes 1 << 20 days, neither negative nor 1, so a first try
    // starts the streak at 1.
    const int between = last.empty() ? 1 << 20 : DailyBoard::DaysBetween(last, date);
    if (between < 0) {
        engine::Log::Info("Daily " + date + ": older than the last counted day " + last + ", not counted");
        return;
    }
    // A gap of exactly one day extends the streak, for example from 3 to 4; a longer one starts
    // again at 1.
    const int64_t streak = between == 1 ? prefs.GetInt("DailyStreak") + 1 : 1;
    prefs.SetString("DailyDate", date);
    prefs.SetInt("DailyScore", replay.result.score);
    prefs.SetInt("DailyLevel", replay.result.level);
    prefs.SetInt("DailyRows", replay.result.totalLines);
    prefs.SetInt("DailyStreak", streak);
    if (!prefs.Save()) engine::Log::Error("Daily " + date + ": the counted try could not be saved");
    engine::Log::Info("Daily " + date + ": counted " + std::to_string(replay.result.score) + ", streak " +
                      std::to_string(streak));
}

DailyRecord::Stats DailyRecord::Get() {
    const engine::PreferenceStore& prefs = engine::Prefs();
    Stats s;
    s.today = Today();
    s.date = prefs.GetString("DailyDate");
    s.score = static_cast<int>(prefs.GetInt("DailyScore"));
    s.level = static_cast<int>(prefs.GetInt("DailyLevel"));
    s.rows = static_cast<int>(prefs.GetInt("DailyRows"));
    s.playedToday = !s.date.empty() && s.date == s.today;
    const int since = s.date.empty() ? 1 << 20 : DailyBoard::DaysBetween(s.date, s.today);
    // A missed day does not clear the stored streak, it only reads as 0 here. A last try yesterday
    // (gap 1) still shows it, because today's game can extend it.
    s.streak = since == 0 || since == 1 ? static_cast<int>(prefs.GetInt("DailyStreak")) : 0;
    return s;
}

std::string DailyRecord::ShareText(const Stats& s) {
    std::string text = UiTranslator::GetString("ui.daily.share", 0);
    Put(text, "{0}", s.date);
    Put(text, "{1}", GameManager::ConvIntToCommaString(s.score));
    Put(text, "{2}", std::to_string(s.level));
    Put(text, "{3}", std::to_string(s.rows));
    return text;
}
