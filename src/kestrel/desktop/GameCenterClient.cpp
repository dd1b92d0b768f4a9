/*
 * Turns game service calls into work on the local record store, the snapshot store and the
 * installed screens. Achievement and score calls add the current time and return nothing to the
 * caller. Save and load finish their file work inside the call, log the outcome, then build a JSON
 * answer and pass it to AnswerOnMainThread. With a runtime the answer is queued there; without one
 * it is delivered before the call returns.
 */
#include "kestrel/desktop/GameCenterClient.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/core/Message.h"
#include "engine/core/Runtime.h"
#include "engine/io/Log.h"
#include "kestrel/desktop/GameServiceScreens.h"
#include "kestrel/desktop/ServiceRecords.h"
#include "kestrel/desktop/Snapshots.h"

namespace Quillon::Kestrel::Desktop {
namespace {

// Whole seconds, used for achievements and scores; snapshots are stamped in milliseconds by NowMs,
// so the two must not be swapped.
int64_t NowUnix() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Builds the answer for both saving and loading. A failure keeps the same members, with "data"
// forced to an empty text and "error" added, so a receiver tells failure by the presence of
// "error": an empty "data" alone may be a snapshot that really is empty.
std::string Answer(const std::string& filename, const SnapshotResult& r, const std::string& requestId) {
    nlohmann::ordered_json answer = nlohmann::ordered_json::object();
    // Plain Save and Load pass an empty id, and their answers then have no "request" member at
    // all.
    if (!requestId.empty()) answer["request"] = requestId;
    answer["filename"] = filename;
    answer["timestamp"] = r.timestamp;
    answer["data"] = r.ok ? r.data : std::string();
    if (!r.ok) answer["error"] = r.error;
    return answer.dump();
}

}  // namespace

void AnswerOnMainThread(const std::string& callbackObject, const std::string& method,
                        const std::string& text) {
    // Captures copies, because the queued call runs after the caller's texts may be gone.
    auto deliver = [callbackObject, method, text] {
        if (!engine::SendMessage(callbackObject, method, text))
            engine::Log::Error("GameCenter: nobody named '" + callbackObject + "' took " + method);
    };
    if (engine::Runtime* rt = engine::Runtime::Current()) {
        rt->Post(std::move(deliver));
    } else {
        // Here the callback runs inside the caller's own call, so a caller must have its state
        // ready before it asks for a save or load.
        deliver();
    }
}

// The flag is read by IsActive alone; none of the methods below tests it.
void GameCenterClient::Initialize(bool /*useSave*/) {
    active_.store(true);
}

void GameCenterClient::ShowAchievements() {
    if (IGameServiceScreens* screens = GameServiceScreens::Installed()) {
        screens->ShowAchievements();
    } else {
        engine::Log::Info("GameCenter: the achievements would open here");
    }
}

void GameCenterClient::ShowAllLeaderboards() {
    // The empty name stands for no particular leaderboard and reaches the screens as it is.
    ShowLeaderboard({});
}

void GameCenterClient::ShowLeaderboard(const std::string& name) {
    if (IGameServiceScreens* screens = GameServiceScreens::Installed()) {
        screens->ShowLeaderboards(name);
    } else {
        engine::Log::Info("GameCenter: the leaderboard '" + name + "' would open here");
    }
}

void GameCenterClient::AchievementUnlock(const std::string& name) {
    // An empty name is dropped here without a log line, as in the three methods that follow, so
    // the store never receives one from this class.
    if (name.empty()) return;
    (void)ServiceRecords().Unlock(name, NowUnix());
}

void GameCenterClient::AchievementIncrement(const std::string& name, int32_t numSteps, int32_t maximum) {
    if (name.empty()) return;
    (void)ServiceRecords().Increment(name, numSteps, maximum, NowUnix());
}

void GameCenterClient::AchievementSteps(const std::string& name, int32_t current, int32_t maximum) {
    if (name.empty()) return;
    (void)ServiceRecords().SetSteps(name, current, maximum, NowUnix());
}

void GameCenterClient::SubmitScore(const std::string& name, int64_t score) {
    if (name.empty()) return;
    (void)ServiceRecords().SubmitScore(name, score, NowUnix());
}

void GameCenterClient::Save(const std::string& callbackObject, const std::string& filename,
                            const std::string& data) {
    SaveRequest(callbackObject, filename, data, {});
}

void GameCenterClient::Load(const std::string& callbackObject, const std::string& filename) {
    LoadRequest(callbackObject, filename, {});
}

void GameCenterClient::SaveRequest(const std::string& callbackObject, const std::string& filename,
                                   const std::string& data, const std::string& requestId) {
    // The store's own result decides both the log line and the answer, so a failed save is still
    // answered and a waiting caller is not left hanging.
    const SnapshotResult r = Snapshots().Save(filename, data, NowMs());
    if (r.ok) {
        engine::Log::Info("GameCenter: saved the snapshot " + filename + " to " +
                          Snapshots().FileOf(filename));
    } else {
        engine::Log::Error("GameCenter: cannot save the snapshot " + filename + " to " +
                           Snapshots().FileOf(filename) + ": " + r.error);
    }
    AnswerOnMainThread(callbackObject, "OnGameCenterSave", Answer(filename, r, requestId));
}

void GameCenterClient::LoadRequest(const std::string& callbackObject, const std::string& filename,
                                   const std::string& requestId) {
    // Loading only reads and reports; putting the data to use is up to the object that receives
    // the answer.
    const SnapshotResult r = Snapshots().Load(filename);
    if (r.ok) {
        engine::Log::Info("GameCenter: loaded the snapshot " + filename + " from " +
                          Snapshots().FileOf(filename));
    } else {
        engine::Log::Error("GameCenter: cannot load the snapshot " + filename + " from " +
                           Snapshots().FileOf(filename) + ": " + r.error + "; nothing was changed");
    }
    // Sent on success and failure alike, after the log line, with the id given by the caller so
    // that it can match answers to requests.
    AnswerOnMainThread(callbackObject, "OnGameCenterLoad", Answer(filename, r, requestId));
}

}  // namespace Quillon::Kestrel::Desktop
