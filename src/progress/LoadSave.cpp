/*
 * Moves the player, quest and settings records between memory, the local preference store, cloud
 * snapshots and a key-value cloud mirror. Saving the game turns the records into one object of
 * texts, savedUserDataDic_, which is then written locally or returned for upload; loading fills
 * that object and applies each part to its record. One snapshot request is open at a time, and a
 * routine polls until an answer is set or its time runs out. LoadFromLocalFile has to run before
 * InitICloudStorage, because it decides whether the mirror is taken as on a first start.
 */
#include "progress/LoadSave.h"

#include <algorithm>
#include <iterator>

#include <nlohmann/json.hpp>

#include "data/KeyString.h"
#include "engine/core/DateTime.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "kestrel/api/CloudSync.h"
#include "progress/CloudMerge.h"
#include "progress/GameSetting.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"

using Quillon::Kestrel::Api::CloudSync;
using Json = nlohmann::ordered_json;

namespace {

constexpr int kIndent = 4;

// Commits the local store. A failure is logged with the save that asked for it; the store keeps the
// values pending, so nothing is lost before the next commit.
bool Commit(engine::PreferenceStore& store, const char* what) {
    if (store.Save()) return true;
    engine::Log::Error(std::string(what) +
                       " could not commit the local store; the values wait for the next save");
    return false;
}

// The four parts after "saveddate", in the order they are stored.
constexpr const char* kParts[] = {KeyString::LS::Player, KeyString::LS::QuestBase, KeyString::LS::QuestClear,
                                  KeyString::LS::AccumStage};

}  // namespace

LoadSave::LoadSave() = default;
LoadSave::~LoadSave() = default;

void LoadSave::SetRecords(Player* player, QuestManager* questManager, GameSetting* gameSetting) {
    player_ = player;
    questManager_ = questManager;
    gameSetting_ = gameSetting;
}

engine::PreferenceStore& LoadSave::Store() const {
    return store_ ? *store_ : engine::Prefs();
}

void LoadSave::Init() {
    savedUserDataDic_.reset();
    requestData_ = false;
    completeData_ = false;
}

void LoadSave::LoadSettingFromLocalFile() {
    if (!gameSetting_) return;
    const std::string text = Store().GetString(KeyString::LS::Settings, "");
    if (text.empty()) return;
    const Json dic = Json::parse(text, nullptr, false);
    if (!dic.is_object()) {
        engine::Log::Error(
            "LoadSettingFromLocalFile() settings is not a JSON object; the defaults stay, the text is kept "
            "aside");
        // Kept aside now, because SaveSettingToLocalFile later overwrites the same key with the
        // current settings.
        Store().KeepDamaged(KeyString::LS::Settings);
        return;
    }
    gameSetting_->FromDictionary(dic);
}

bool LoadSave::LoadFromLocalFile() {
    engine::PreferenceStore& store = Store();
    if (store.GetString(KeyString::LS::SavedDate, "").empty()) {
        // Without the saved date this is the first start, unless parts of a saved game are there (a
        // store written in part, a date lost): those are read and kept, never overwritten with the
        // start values.
        const bool anyPart = std::any_of(std::begin(kParts), std::end(kParts), [&](const char* part) {
            return !store.GetString(part, "").empty();
        });
        if (!anyPart) {
            // Set before the start values are saved; TakeMirrorAtStart reads it once to let the
            // mirror override them.
            freshStart_ = true;
            return SaveToLocalFile();
        }
        engine::Log::Warning("LoadFromLocalFile() the saved game has no \"" +
                             std::string(KeyString::LS::SavedDate) + "\"; its parts are read and kept");
    }
    Json dic = Json::object();
    // A part never stored becomes an empty text, which LoadGameData refuses like damaged JSON and
    // lists in unreadParts_; the HasKey test below then leaves it out, as there are no bytes to
    // keep.
    for (const char* part : kParts) dic[part] = store.GetString(part, "");
    savedUserDataDic_ = std::make_unique<Json>(std::move(dic));
    unreadParts_.clear();
    const bool applied = LoadGameData();
    // A stored part that does not read (a store from before the good copies, or one whose copy was
    // damaged too) keeps its bytes aside before the next save replaces them, and the player is told.
    for (const std::string& part : unreadParts_) {
        if (store.HasKey(part)) store.KeepDamaged(part);
    }
    unreadParts_.clear();
    return applied;
}

void LoadSave::InitICloudStorage() {
    CloudSync* cloud = CloudSync::Instance();
    if (!cloud) return;
    cloud->SetValueRules(cloud_merge::GameRules());
    cloud->Initialize();
    // A repeated call drops the earlier subscription first; otherwise each change would be handled
    // twice.
    if (CloudSync* old = cloud_.Get()) old->ValueChangedEvent.Unsubscribe(cloudSubscription_);
    cloud_ = cloud;
    cloudSubscription_ =
        cloud->ValueChangedEvent.Subscribe([this](const std::string& key) { OnICloudValueChanged(key); });
    TakeMirrorAtStart();
}

void LoadSave::TakeMirrorAtStart() {
    // A first start (a new installation, or a store set aside) takes everything the mirror holds
    // before it writes anything: its start values are no newer record. Any other start takes what
    // only grows, so games played elsewhere while this one was off count here too.
    const bool fresh = freshStart_;
    freshStart_ = false;
    size_t taken = 0;
    for (const auto& [key, rule] : cloud_merge::GameRules()->All()) {
        // On a normal start a key without a merge, such as the gold, is passed over, so that the
        // mirror does not replace the local value.
        if (!fresh && !rule.merge) continue;
        if (!Cloud() || !Cloud()->GetValue(key)) continue;
        OnICloudValueChanged(key);
        ++taken;
    }
    if (fresh && taken > 0) {
        engine::Log::Info("LoadSave: a first start took the progress the cloud mirror holds (" +
                          std::to_string(taken) + " values)");
    }
}

void LoadSave::OnDestroy() {
    if (CloudSync* cloud = cloud_.Get()) cloud->ValueChangedEvent.Unsubscribe(cloudSubscription_);
    cloud_.Reset();
}

// Builds the saved game in memory only; neither store is touched. Each part is a JSON text inside
// the outer object, the form LoadGameData expects back. Missing records fail before anything
// changes, so the previous object stays.
bool LoadSave::SaveGameData() {
    if (!player_ || !questManager_) {
        engine::Log::Error("SaveGameData() has no player or quest records to save");
        return false;
    }
    Json dic = Json::object();
    dic[KeyString::LS::SavedDate] = engine::DateTime::UtcNow().ToString("G");
    dic[KeyString::LS::Player] = player_->ToDictionary().dump(kIndent);
    dic[KeyString::LS::QuestBase] = questManager_->BaseDataToDictionary().dump();
    dic[KeyString::LS::QuestClear] = questManager_->QuestClearListToDicList().dump();
    dic[KeyString::LS::AccumStage] = questManager_->AccumStageDataToDictionary().dump();
    savedUserDataDic_ = std::make_unique<Json>(std::move(dic));
    return true;
}

bool LoadSave::SaveToLocalFile() {
    if (!SaveGameData()) return false;
    engine::PreferenceStore& store = Store();
    for (const auto& [key, value] : savedUserDataDic_->items())
        store.SetString(key, value.get<std::string>());
    return Commit(store, "SaveToLocalFile()");
}

// Writes one key without renewing the saved date or savedUserDataDic_. The value is stored as
// JSON, so a plain string would be stored with its quotes.
bool LoadSave::SavePartDataToLocalFile(const std::string& key, const Json& value) {
    engine::PreferenceStore& store = Store();
    store.SetString(key, value.dump());
    return Commit(store, "SavePartDataToLocalFile()");
}

// Applies the parts of savedUserDataDic_ to the records. True means there was something to read,
// even if each part was refused; texts that do not parse to the wanted form are reported through
// unreadParts_. The saved date is not read.
bool LoadSave::LoadGameData() {
    if (!savedUserDataDic_) {
        engine::Log::Error("LoadGameData() savedUserDataDic_ == null");
        return false;
    }
    const Json& saved = *savedUserDataDic_;
    // Each part on its own: one that cannot be read keeps its record and does not stop the others.
    auto readPart = [&](const char* key, bool wantList) -> std::optional<Json> {
        const auto it = saved.is_object() ? saved.find(key) : saved.end();
        if (it == saved.end()) {
            engine::Log::Error(std::string("LoadGameData() ") + key + " is missing; its values stay");
            return std::nullopt;
        }
        if (!it->is_string()) {
            engine::Log::Error(std::string("LoadGameData() ") + key + " is not a text; its values stay");
            return std::nullopt;
        }
        Json value = Json::parse(it->get<std::string>(), nullptr, false);
        if (wantList ? !value.is_array() : !value.is_object()) {
            engine::Log::Error(std::string("LoadGameData() ") + key + " is not a JSON " +
                               (wantList ? "list" : "object") + "; its values stay");
            unreadParts_.emplace_back(key);
            return std::nullopt;
        }
        return value;
    };
    if (player_) {
        if (auto dic = readPart(KeyString::LS::Player, false)) player_->FromDictionary(*dic);
    }
    if (questManager_) {
        if (auto dic = readPart(KeyString::LS::QuestBase, false)) questManager_->BaseDataFromDictionary(*dic);
        if (auto list = readPart(KeyString::LS::QuestClear, true))
            questManager_->QuestClearListFromDicList(*list);
        if (auto dic = readPart(KeyString::LS::AccumStage, false))
            questManager_->AccumStageDataFromDictionary(*dic);
    }
    return true;
}

bool LoadSave::SaveSettingToLocalFile() {
    if (!gameSetting_) {
        engine::Log::Error("SaveSettingToLocalFile() has no settings record to save");
        return false;
    }
    engine::PreferenceStore& store = Store();
    store.SetString(KeyString::LS::Settings, gameSetting_->ToDictionary().dump(kIndent));
    return Commit(store, "SaveSettingToLocalFile()");
}

// Clears the records and rebuilds savedUserDataDic_ from them, but writes nothing: the local store
// keeps the old game until SaveToLocalFile runs.
bool LoadSave::ResetData() {
    if (player_) player_->Clear();
    if (questManager_) questManager_->ClearAllData();
    return SaveGameData();
}

void LoadSave::OpenRequest(CloudRequest kind) {
    // Unique within the run, across every save logic of it.
    static uint64_t lastId = 0;
    requestData_ = true;
    completeData_ = false;
    openKind_ = kind;
    answerSucceeded_ = true;
    openRequestId_ = std::to_string(++lastId);
}

bool LoadSave::LoadFromCloud() {
    if (requestData_) return false;
    OpenRequest(CloudRequest::Load);
    // Should the service report success without delivering a game, LoadGameData finds nothing here
    // and the records and the local store stay as they are; an old object would be applied as if
    // it came from the cloud.
    savedUserDataDic_.reset();
    StartRoutine(WaitLoadRoutine());
    return true;
}

// Returns the text to upload; an empty one means that no request was opened, because another is
// waiting or there are no records. SaveGameData runs before OpenRequest so that its failure leaves
// no request open.
std::string LoadSave::SaveToCloud() {
    if (requestData_) return {};
    if (!SaveGameData()) return {};
    OpenRequest(CloudRequest::Save);
    std::string text = savedUserDataDic_->dump();
    StartRoutine(WaitSaveRoutine());
    return text;
}

// An answer counts when a request of its kind is open and unanswered. With an id it must also
// match: while "7" waits, a late answer for "6" is ignored. Without an id the kind alone decides.
bool LoadSave::AnswersOpenRequest(CloudRequest kind, const std::optional<std::string>& requestId) const {
    const char* what = kind == CloudRequest::Save ? "save" : "load";
    if (!requestData_ || openKind_ != kind || completeData_) {
        engine::Log::Warning(std::string("SetCompleteData() an answer to a snapshot ") + what +
                             (requestId ? " (request " + *requestId + ")" : std::string()) +
                             " came when none was waiting (after its time ran out?); ignored");
        return false;
    }
    if (requestId && *requestId != openRequestId_) {
        engine::Log::Warning(std::string("SetCompleteData() an answer to the snapshot ") + what +
                             " request " + *requestId + " came while request " + openRequestId_ +
                             " waits (a late answer, or another's); ignored");
        return false;
    }
    return true;
}

// Has to come before SetCompleteData: once the request is marked complete, a game handed over here
// is ignored.
void LoadSave::SetUserDataFromCloud(const Json& dic) {
    if (!requestData_ || openKind_ != CloudRequest::Load || completeData_) {
        engine::Log::Warning("SetUserDataFromCloud() no snapshot load is waiting; the saved game is ignored");
        return;
    }
    savedUserDataDic_ = std::make_unique<Json>(dic);
}

void LoadSave::SetCompleteData(CloudRequest kind, bool succeeded) {
    SetCompleteData(kind, succeeded, std::nullopt);
}

// Only notes the outcome. The waiting routine acts on it at its next poll, so the records do not
// change inside this call.
void LoadSave::SetCompleteData(CloudRequest kind, bool succeeded,
                               const std::optional<std::string>& requestId) {
    if (!AnswersOpenRequest(kind, requestId)) return;
    answerSucceeded_ = succeeded;
    completeData_ = true;
}

void LoadSave::SetAnswerTimeout(float seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative numbers.
    if (!(seconds > 0.0f)) {
        engine::Log::Warning("SetAnswerTimeout() " + std::to_string(seconds) +
                             " s is no answer time; the default is kept");
        seconds = kDefaultAnswerTimeout_sec;
    }
    answerTimeout_sec_ = std::min(seconds, kMaxAnswerTimeout_sec);
}

bool LoadSave::AnswerTimedOut(int polls) const {
    // Time is counted in polls, not read from a clock: the limit is reached at the first poll
    // count whose product with the interval is not below it. An interval of 0.5 s and a limit of
    // 10 s, for instance, would end the wait at 20 polls.
    return static_cast<float>(polls) * kAnswerPoll_sec >= answerTimeout_sec_;
}

// Raises the snapshot to the records' progress before it is applied, so a load cannot take away
// games played here. With 40 games in the record and 35 in the snapshot, the snapshot's text is
// rewritten to 40, and LoadGameData then reads it back. Values not merged here, such as the gold,
// stay the snapshot's.
void LoadSave::MergeSnapshotWithRecords() {
    if (!savedUserDataDic_ || !savedUserDataDic_->is_object() || !player_ || !questManager_) return;
    Json& saved = *savedUserDataDic_;
    // Each part that reads as its form gets the records' further values; one that does not is left
    // for LoadGameData to refuse.
    auto merge = [&](const char* key, bool wantList, const auto& with) {
        const auto it = saved.find(key);
        if (it == saved.end() || !it->is_string()) return;
        const Json part = Json::parse(it->template get<std::string>(), nullptr, false);
        if (wantList ? !part.is_array() : !part.is_object()) return;
        *it = with(part).dump();
    };
    using LS = KeyString::LS;
    // MergeCounters returns just the members listed, so a counter added to the quest base data has
    // to be listed here as well.
    merge(LS::QuestBase, false, [&](const Json& part) {
        return cloud_merge::MergeCounters(
            questManager_->BaseDataToDictionary(), part,
            {LS::GameCount, LS::ScoreHigh, LS::ScoreHighEasy, LS::ScoreHighNormal, LS::ScoreHighHard});
    });
    merge(LS::AccumStage, false, [&](const Json& part) {
        return cloud_merge::MergeCounters(questManager_->AccumStageDataToDictionary(), part,
                                          {LS::AccumScore, LS::AccumLevel, LS::AccumLines});
    });
    merge(LS::QuestClear, true, [&](const Json& part) {
        return cloud_merge::MergeClearLists(questManager_->QuestClearListToDicList(), part);
    });
    merge(LS::Player, false, [&](Json part) {
        if (player_->Tutorial()) part[LS::Tutorial] = true;
        if (player_->ratingManager_.IsRating()) part[LS::Rating] = true;
        return part;
    });
}

// Back to idle: a new request can start, and an answer that still arrives finds no request and is
// ignored.
void LoadSave::EndRequest() {
    requestData_ = false;
    openRequestId_.clear();
    completeData_ = false;
    answerSucceeded_ = true;
}

void LoadSave::Fail(CloudRequest kind, CloudFailure why) {
    const char* what = kind == CloudRequest::Save ? "save" : "load";
    if (why == CloudFailure::TimedOut) {
        engine::Log::Error(std::string("Snapshot ") + what + ": no answer from the game service within " +
                           std::to_string(static_cast<int>(answerTimeout_sec_)) + " s; the request failed");
    } else {
        engine::Log::Error(std::string("Snapshot ") + what + ": the game service says it failed");
    }
    // Closed before the handler runs, so that the handler may start another request.
    EndRequest();
    // Copied: the handler may replace itself.
    if (CloudFailHandler handler = failHandler_) handler(kind, why);
}

engine::Routine LoadSave::WaitLoadRoutine() {
    // completeData_ is tested before the time, so an answer set during the last wait still counts.
    for (int polls = 0; !completeData_; ++polls) {
        if (AnswerTimedOut(polls)) {
            // Nothing arrived to apply: the records and the local store keep their values.
            Fail(CloudRequest::Load, CloudFailure::TimedOut);
            co_return;
        }
        co_await engine::WaitRealSeconds{kAnswerPoll_sec};
    }
    if (!answerSucceeded_) {
        // The request never reached the service: nothing to apply.
        Fail(CloudRequest::Load, CloudFailure::Refused);
        co_return;
    }
    // The cloud's saved game is applied either way, through the merge rules; a local copy that
    // cannot be committed is logged in SaveToLocalFile and stays pending for the next commit.
    MergeSnapshotWithRecords();
    // The save writes the records after the merged snapshot was applied, so parts that were
    // refused are stored with the record's own values.
    if (LoadGameData()) (void)SaveToLocalFile();
    if (loadCompleteHandler_) {
        // Forgotten before the call, so a handler may register a new one.
        CloudCompleteHandler handler = std::move(loadCompleteHandler_);
        loadCompleteHandler_ = nullptr;
        handler();
    }
    // Closed last: while the handler runs the request is still open, so a LoadFromCloud or
    // SaveToCloud called from it is turned away.
    EndRequest();
}

engine::Routine LoadSave::WaitSaveRoutine() {
    for (int polls = 0; !completeData_; ++polls) {
        if (AnswerTimedOut(polls)) {
            Fail(CloudRequest::Save, CloudFailure::TimedOut);
            co_return;
        }
        co_await engine::WaitRealSeconds{kAnswerPoll_sec};
    }
    if (!answerSucceeded_) {
        Fail(CloudRequest::Save, CloudFailure::Refused);
        co_return;
    }
    if (saveCompleteHandler_) {
        CloudCompleteHandler handler = std::move(saveCompleteHandler_);
        saveCompleteHandler_ = nullptr;
        handler();
    }
    EndRequest();
}

// Governs writes to the mirror alone; taking values from it does not ask this. Without a settings
// record nothing is written.
bool LoadSave::CloudSaveAllowed() const {
    return gameSetting_ && gameSetting_->iCloudSave_;
}

// Prefers the instance subscribed to; before InitICloudStorage or after OnDestroy it falls back to
// the current one, which may be null.
CloudSync* LoadSave::Cloud() const {
    if (CloudSync* cloud = cloud_.Get()) return cloud;
    return CloudSync::Instance();
}

// The argument's type picks the overload: a plain int fits the integer, bool and double forms
// equally and does not compile, so callers pass an int64_t.
void LoadSave::SaveToICloud(const std::string& key, int64_t value) {
    if (!CloudSaveAllowed()) return;
    if (CloudSync* cloud = Cloud()) cloud->SetLong(key, value);
}

void LoadSave::SaveToICloud(const std::string& key, bool value) {
    if (!CloudSaveAllowed()) return;
    if (CloudSync* cloud = Cloud()) cloud->SetBool(key, value);
}

void LoadSave::SaveToICloud(const std::string& key, double value) {
    if (!CloudSaveAllowed()) return;
    if (CloudSync* cloud = Cloud()) cloud->SetDouble(key, value);
}

// Text has to arrive as a std::string; a string literal would convert to bool and pick that
// overload.
void LoadSave::SaveToICloud(const std::string& key, const std::string& value) {
    if (!CloudSaveAllowed()) return;
    if (CloudSync* cloud = Cloud()) cloud->SetString(key, value);
}

void LoadSave::SaveToICloud(const std::string& key, const Json& value) {
    if (!CloudSaveAllowed()) return;
    if (CloudSync* cloud = Cloud()) cloud->SetString(key, value.dump());
}

// Routes by a prefix found anywhere in the key, the player's being tried first; a key with neither
// is ignored.
void LoadSave::OnICloudValueChanged(const std::string& key) {
    if (key.find(KeyString::IC::PlayerPrefix) != std::string::npos) {
        if (player_) player_->ReadFromICloudData(key);
    } else if (key.find(KeyString::IC::QuestPrefix) != std::string::npos) {
        if (questManager_) questManager_->ReadFromICloudData(key);
    }
}
