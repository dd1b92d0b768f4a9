#include "shell/GameManager.h"

#include "shell/replay/ReplayLibrary.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "data/TableManager.h"
#include "data/UiTranslator.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Log.h"
#include "kestrel/api/GameCenter.h"
#include "kestrel/api/LogEvent.h"
#include "kestrel/util/LogWrapper.h"
#include "progress/GameSetting.h"
#include "progress/LoadSave.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"
#include "rewards/AdsManager.h"
#include "rewards/FirebaseConfig.h"
#include "shell/GameRoots.h"

using Quillon::Kestrel::Util::EventArgs;
using Quillon::Kestrel::Util::ThreadCallback;

namespace {
constexpr const char* kSnapshotName = "saveddata";
}

GameManager::GameManager()
    : roots_(GameRoots::Require("GameManager")),
      player_(roots_.player()),
      questManager_(roots_.questManager()),
      tableManager_(roots_.tables()),
      firebaseConfig_(roots_.firebaseConfig()),
      gameSetting_(roots_.gameSetting()) {}

GameManager::~GameManager() = default;

GameManager* GameManager::Instance() {
    GameRoots* roots = GameRoots::Current();
    return roots ? roots->gameManager() : nullptr;
}

void GameManager::SetSceneReferences(LoadSave* loadSave, AdsManager* adsManager, engine::AudioMixer* mixer) {
    loadSave_ = loadSave;
    adsManager_ = adsManager;
    audioMixer_ = mixer;
    player_.SetLoadSave(loadSave_);
    questManager_.SetPlayer(&player_);
    questManager_.SetLoadSave(loadSave_);
    questManager_.SetQuestTable(&tableManager_.QuestTbl());
    if (loadSave_) loadSave_->SetRecords(&player_, &questManager_, &gameSetting_);
}

void GameManager::Awake() {
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    RegisterMessage("OnGameCenterLoad", [this](const std::string& p) { OnGameCenterLoad(p); });
    RegisterMessage("OnGameCenterSave", [this](const std::string& p) { OnGameCenterSave(p); });
}

void GameManager::Start() {
    StartUp();
}

void GameManager::StartUp() {
    if (started_) return;
    started_ = true;
    // The sink outlives any one manager (the logger is process-wide), so it holds no pointer to us.
    LogWrapper::Instance().SetExtLogFunc([](const std::string& line) { engine::Log::Info(line); });
    tableManager_.LoadTables();
    // The texts read the settings the roots hold, which outlive this manager.
    GameSetting* setting = &gameSetting_;
    UiTranslator::SetSource({&tableManager_.TextTbl(), [setting] { return setting->language_; },
                             [setting] { return setting->defaultLanguage_; }});
    if (loadSave_) {
        loadSave_->Init();
        loadSave_->LoadSettingFromLocalFile();
        // A saved game that cannot be applied or stored is logged by LoadSave; the run goes on with
        // the records as they stand.
        (void)loadSave_->LoadFromLocalFile();
        loadSave_->InitICloudStorage();
    }
    gameSetting_.Init(tableManager_.LanguageTbl(), [this](const std::string& parameter, float value_dB) {
        if (audioMixer_) audioMixer_->SetFloat(parameter, value_dB);
    });
    firebaseConfig_.Init();
    firebaseConfig_.ReadFromFirebase();
    if (loadSave_) loadSave_->SetAnswerTimeout(static_cast<float>(firebaseConfig_.CloudAnswerTimeout));
    player_.dailyRewardManager_.SetFirebaseConfig(&firebaseConfig_);
    tcbVideoAdsClosed_ = ThreadCallback<GameManager>::Create(
        [this](const void* s, std::shared_ptr<EventArgs> a) { OnVideoAdsClosed(s, std::move(a)); });
    tcbVideoAdsReward_ = ThreadCallback<GameManager>::Create(
        [this](const void* s, std::shared_ptr<EventArgs> a) { OnVideoAdsReward(s, std::move(a)); });
    StartRoutine(ThreadCallback<GameManager>::CheckRoutine(0.2f));
    if (adsManager_) {
        adsManager_->SetFirebaseConfig(&firebaseConfig_);
        adsManager_->SetVideoMailboxes(tcbVideoAdsClosed_, tcbVideoAdsReward_);
        adsManager_->Init();
    }
    // A game to watch from the command line goes straight to the stage screen.
    if (ReplayLibrary::WatchFromCommandLine()) {
        ChangeScene(SceneType::Entry, SceneType::GameStage);
        return;
    }
    ChangeScene(SceneType::Entry, player_.Tutorial() ? SceneType::MainMenu : SceneType::Tutorial);
}

// The end of the run: progress first, then the settings.
void GameManager::OnApplicationQuit() {
    SaveAtEnd();
}
void GameManager::OnDestroy() {
    SaveAtEnd();
}

void GameManager::OnApplicationPause(bool paused) {
    if (!paused || !started_ || !loadSave_ || !loadSave_->IsAlive()) return;
    // A failed commit is logged by LoadSave and the values stay pending for the next one.
    (void)loadSave_->SaveToLocalFile();
    (void)loadSave_->SaveSettingToLocalFile();
}

void GameManager::SaveAtEnd() {
    if (savedAtEnd_ || !started_ || !loadSave_ || !loadSave_->IsAlive()) return;
    savedAtEnd_ = true;
    // The application is ending: a failed commit is logged by LoadSave and nothing more can be done.
    // The settings are saved even when the progress was not.
    (void)loadSave_->SaveToLocalFile();
    (void)loadSave_->SaveSettingToLocalFile();
}

void GameManager::ChangeScene(SceneType /*curr*/, SceneType next) {
    CurrentScene = next;
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->Scenes().LoadScene(static_cast<int>(next));
}

// A request the game service could not even take (its call failed) ends at once as failed.
void GameManager::LoadFromCloud() {
    if (!loadSave_ || !loadSave_->LoadFromCloud()) return;
    try {
        Quillon::Kestrel::Api::GameCenter::Instance().Load(gameObject().name(), kSnapshotName,
                                                           loadSave_->OpenRequestId());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("GameManager: the snapshot load could not be asked for: ") + e.what());
        loadSave_->SetCompleteData(CloudRequest::Load, false);
    }
}

void GameManager::SaveToCloud() {
    if (!loadSave_) return;
    const std::string data = loadSave_->SaveToCloud();
    if (data.empty()) return;
    try {
        Quillon::Kestrel::Api::GameCenter::Instance().Save(gameObject().name(), kSnapshotName, data,
                                                           loadSave_->OpenRequestId());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("GameManager: the snapshot could not be sent: ") + e.what());
        loadSave_->SetCompleteData(CloudRequest::Save, false);
    }
}

namespace {

// The failure a snapshot answer reports, if any.
std::string ErrorOf(const nlohmann::ordered_json& param) {
    if (!param.is_object()) return {};
    const auto error = param.find("error");
    return error != param.end() && error->is_string() ? error->get<std::string>() : std::string();
}

// The request id an answer carries back ("request"), if the service sends one.
std::optional<std::string> RequestOf(const nlohmann::ordered_json& param) {
    if (!param.is_object()) return std::nullopt;
    const auto request = param.find("request");
    return request != param.end() && request->is_string() ? std::optional(request->get<std::string>())
                                                          : std::nullopt;
}

}  // namespace

void GameManager::OnGameCenterLoad(const std::string& paramJson) {
    if (!loadSave_) return;
    const auto param = nlohmann::ordered_json::parse(paramJson, nullptr, false);
    const std::optional<std::string> request = RequestOf(param);
    if (!loadSave_->AnswersOpenRequest(CloudRequest::Load, request)) return;
    lastCloudError_ = ErrorOf(param);
    if (param.is_object()) {
        const auto data = param.find("data");
        if (data != param.end() && data->is_string()) {
            const auto saved = nlohmann::ordered_json::parse(data->get<std::string>(), nullptr, false);
            if (saved.is_object()) loadSave_->SetUserDataFromCloud(saved);
        }
    }
    loadSave_->SetCompleteData(CloudRequest::Load, true, request);
}

// The service confirms a save with {"filename", "timestamp", "data"}; an answer with an "error"
// member, or one that is no JSON object at all, says the snapshot was not written.
void GameManager::OnGameCenterSave(const std::string& paramJson) {
    const auto param = nlohmann::ordered_json::parse(paramJson, nullptr, false);
    if (!loadSave_) {
        lastCloudError_ = ErrorOf(param);
        return;
    }
    const std::optional<std::string> request = RequestOf(param);
    if (!loadSave_->AnswersOpenRequest(CloudRequest::Save, request)) return;
    lastCloudError_ = ErrorOf(param);
    const bool failed = !param.is_object() || (param.contains("error") && !param["error"].is_null());
    if (failed) engine::Log::Warning("GameManager: the game service did not save the snapshot: " + paramJson);
    loadSave_->SetCompleteData(CloudRequest::Save, !failed, request);
}

void GameManager::GrantVideoReward() {
    const int amount = firebaseConfig_.RewardAdAmount;
    player_.AddGold(amount, true);
    // The gold is the player's either way (the reward window shows the amount, not the save); a
    // failed commit is logged by LoadSave and the gold stays pending for the next one.
    if (loadSave_) (void)loadSave_->SaveToLocalFile();
    if (rewardHandler_) rewardHandler_(RewardWindowRewardType::Ads, amount);
}

void GameManager::OnVideoAdsReward(const void*, std::shared_ptr<EventArgs>) {
    Quillon::Kestrel::Api::LogEvent("AdsReward").Param("amount", firebaseConfig_.RewardAdAmount).Send();
    GrantVideoReward();
}

void GameManager::OnVideoAdsClosed(const void*, std::shared_ptr<EventArgs>) {
    if (adsManager_) adsManager_->CreateRewardVideo();
}

void GameManager::OnVideoAdsRewardTest() {
    GrantVideoReward();
}

void GameManager::Logging(const std::string& strLog) {
    engine::Log::Info(strLog);
}

std::string GameManager::ConvIntToCommaString(int iValue) {
    if (iValue == 0) return "0";
    return engine::FormatInteger(iValue, "#,#").value_or(std::to_string(iValue));
}
