#pragma once
// Stores and restores the player's progress and settings. Three places hold progress: the local
// preference store (the five parts of the saved game as JSON texts, and the settings), a snapshot
// on the game service saved and loaded on the player's request, and the key-value cloud store to
// which single values are mirrored as they change. Values from the cloud meet the local ones by the
// merge rules (CloudMerge.h): what only grows takes the larger value, the rest the newer record.
//
// Sits on the application root's object. At most one snapshot request (load or save) is open at a
// time; its waiting routine runs until the root reports the game service's answer (SetCompleteData),
// or until the answer time runs out: the request then ends as failed and the next one can open. Each
// request has an id its answer carries back; an answer that comes after its request ended, or one
// with another request's id, is logged and ignored. A loaded snapshot keeps what only grows (games
// played, best scores, totals, reached quests, the tutorial done) from the records where they are
// further; its other values are the player's asked-for record and replace the local ones.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class PreferenceStore;
}
namespace Quillon::Kestrel::Api {
class CloudSync;
}

class GameSetting;
class Player;
class QuestManager;

using CloudCompleteHandler = std::function<void()>;
enum class CloudRequest { Load, Save };
// Why a snapshot request ended without its completion.
enum class CloudFailure { Refused, TimedOut };
using CloudFailHandler = std::function<void(CloudRequest, CloudFailure)>;

class LoadSave : public engine::Component {
  public:
    // How often a waiting snapshot request looks for the answer, in real seconds.
    static constexpr float kAnswerPoll_sec = 0.5f;
    // How long a snapshot request waits for the game service's answer, in real seconds, unless the
    // remote configuration says otherwise (SetAnswerTimeout).
    static constexpr float kDefaultAnswerTimeout_sec = 20.0f;
    static constexpr float kMaxAnswerTimeout_sec = 600.0f;

    LoadSave();
    ~LoadSave() override;

    // The records stored and restored; all three are needed before anything is read or written.
    void SetRecords(Player* player, QuestManager* questManager, GameSetting* gameSetting);
    // The local store; the process-wide preference store unless one is given (null goes back).
    void SetStore(engine::PreferenceStore* store) { store_ = store; }
    engine::PreferenceStore& Store() const;

    // Start-up, in this order: Init, LoadSettingFromLocalFile, LoadFromLocalFile, InitICloudStorage.
    void Init();
    void LoadSettingFromLocalFile();
    // Reads the saved game, or on the first start writes one with the start values. False when the
    // saved game could not be applied or the first one could not be stored (both logged).
    [[nodiscard]] bool LoadFromLocalFile();
    // Opens the key-value cloud store with the merge rules; a first start then takes the
    // progress the store holds before writing, any other start what only grows.
    void InitICloudStorage();
    // True from a LoadFromLocalFile that found no saved game until the cloud store was met.
    bool FreshStart() const { return freshStart_; }

    // Rebuilds the saved game from the records; false (logged) without the records.
    [[nodiscard]] bool SaveGameData();
    // The local saves below commit the store and return whether the file holds the values. A failed
    // commit is logged here and gives false; the values stay in the store, pending, so the next
    // commit that succeeds writes them, and what the file held before stays as it was.
    // The saved game's five parts to the local store, committed.
    [[nodiscard]] bool SaveToLocalFile();
    // One part (an object or a list) as compact JSON under its key, committed.
    [[nodiscard]] bool SavePartDataToLocalFile(const std::string& key, const nlohmann::ordered_json& value);
    // Applies the saved game to the records; a part that cannot be read keeps its record as it was.
    // False (logged) when there is no saved game to apply.
    [[nodiscard]] bool LoadGameData();
    // Written at the end of the application only.
    [[nodiscard]] bool SaveSettingToLocalFile();
    // Clears the records; the local store receives the cleared values with the next save. False
    // when the saved game could not be rebuilt (logged).
    [[nodiscard]] bool ResetData();

    // Opens a snapshot load; false while a request is open.
    [[nodiscard]] bool LoadFromCloud();
    // Opens a snapshot save and gives the text to send; empty while a request is open.
    std::string SaveToCloud();
    // The open request's id (empty while none is open): the request carries it to the game service
    // and its answer carries it back, so an answer to another request is told apart.
    const std::string& OpenRequestId() const { return openRequestId_; }
    // Whether an answer of this kind, carrying this id (nullopt: a service that sends none), is the
    // open request's. Any other (one that came after its request timed out, or one of another run)
    // is logged here and must be dropped.
    [[nodiscard]] bool AnswersOpenRequest(CloudRequest kind,
                                          const std::optional<std::string>& requestId) const;
    // The saved game the game service delivered for the open load (ignored when no load is open).
    void SetUserDataFromCloud(const nlohmann::ordered_json& dic);
    // The game service answered the open request, whichever it is.
    void SetCompleteData() { completeData_ = requestData_; }
    // The game service answered a request of this kind, saying whether it succeeded. An answer for
    // no open request of that kind (one that came after its request timed out) is logged and
    // ignored. A save that failed is not reported as completed; nor is a load that failed (one the
    // service could not take), while a load answered without a usable saved game still completes.
    void SetCompleteData(CloudRequest kind, bool succeeded);
    // The same for the answer carrying `requestId`: dropped (logged) unless it is the open one's.
    void SetCompleteData(CloudRequest kind, bool succeeded, const std::optional<std::string>& requestId);
    bool IsRequestOpen() const { return requestData_; }

    // The answer time of later requests; a value that is not a positive number of seconds gives the
    // default, and it is capped at kMaxAnswerTimeout_sec.
    void SetAnswerTimeout(float seconds);
    float AnswerTimeout() const { return answerTimeout_sec_; }

    // Called once when a snapshot load has been applied / a snapshot save answered, then forgotten.
    void SetLoadCompleteHandler(CloudCompleteHandler handler) { loadCompleteHandler_ = std::move(handler); }
    void SetSaveCompleteHandler(CloudCompleteHandler handler) { saveCompleteHandler_ = std::move(handler); }
    // Called when a request ends without its completion: the save's answer said it failed, or no
    // answer came in time. Kept until replaced.
    void SetFailHandler(CloudFailHandler handler) { failHandler_ = std::move(handler); }

    // Mirrors to the key-value cloud store, only while the settings allow it. 32-bit integers go
    // as 64-bit values; objects and lists as compact JSON texts.
    void SaveToICloud(const std::string& key, int64_t value);
    void SaveToICloud(const std::string& key, int32_t value) { SaveToICloud(key, int64_t{value}); }
    void SaveToICloud(const std::string& key, bool value);
    void SaveToICloud(const std::string& key, double value);
    void SaveToICloud(const std::string& key, const std::string& value);
    void SaveToICloud(const std::string& key, const char* value) { SaveToICloud(key, std::string(value)); }
    void SaveToICloud(const std::string& key, const nlohmann::ordered_json& value);
    // A value changed in the key-value cloud store: "player." keys go to the player, "quest." keys
    // to the quest progress; others are ignored.
    void OnICloudValueChanged(const std::string& key);

    // The saved game last built, read or delivered; null when there is none.
    const nlohmann::ordered_json* SavedUserDataDic() const { return savedUserDataDic_.get(); }

  protected:
    void OnDestroy() override;

  private:
    bool CloudSaveAllowed() const;
    void TakeMirrorAtStart();
    // A snapshot about to be applied keeps what only grows from the records (MergeSnapshot).
    void MergeSnapshotWithRecords();
    void OpenRequest(CloudRequest kind);
    Quillon::Kestrel::Api::CloudSync* Cloud() const;
    engine::Routine WaitLoadRoutine();
    engine::Routine WaitSaveRoutine();
    // Waits for the answer to the open request; false when the answer time ran out.
    bool AnswerTimedOut(int polls) const;
    void EndRequest();
    void Fail(CloudRequest kind, CloudFailure why);

    std::unique_ptr<nlohmann::ordered_json> savedUserDataDic_;
    // The parts LoadGameData found unreadable.
    std::vector<std::string> unreadParts_;
    bool freshStart_ = false;
    bool requestData_ = false;
    std::string openRequestId_;
    bool completeData_ = false;
    CloudRequest openKind_ = CloudRequest::Load;
    bool answerSucceeded_ = true;
    float answerTimeout_sec_ = kDefaultAnswerTimeout_sec;
    CloudCompleteHandler loadCompleteHandler_;
    CloudCompleteHandler saveCompleteHandler_;
    CloudFailHandler failHandler_;

    Player* player_ = nullptr;
    QuestManager* questManager_ = nullptr;
    GameSetting* gameSetting_ = nullptr;
    engine::PreferenceStore* store_ = nullptr;
    engine::Ref<Quillon::Kestrel::Api::CloudSync> cloud_;
    int cloudSubscription_ = 0;
};
