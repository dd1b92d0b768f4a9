/*
 * Every recorder gets a copy of the same shared pointer from the family, so calls to different
 * services land in one list in the order they were made. The Firebase and cloud recorders derive
 * from Dummy classes and pass calls on to them, except logged events, so values stored through
 * them can be read back. The other three implement the plain interfaces and do nothing beyond
 * writing the entry down. Tests compare the entries as exact text, so changing a prefix or
 * separator here breaks expectations elsewhere.
 */
#pragma once
// A service family that writes every call it receives into one shared list, so that tests can
// see what the facades forward, in order. Values asked for come from the Dummy family's logic.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kestrel/common/ServiceFamily.h"
#include "kestrel/dummy/CloudSyncClient.h"
#include "kestrel/dummy/FirebaseToolBridge.h"

namespace kestrel_test {

using Calls = std::shared_ptr<std::vector<std::string>>;
using Json = nlohmann::ordered_json;
namespace Common = Quillon::Kestrel::Common;

// The remote configuration getters are not overridden, so they answer from the inherited Dummy
// code and leave no entry in the list.
class RecordingFirebase : public Quillon::Kestrel::Dummy::FirebaseToolBridge {
  public:
    explicit RecordingFirebase(Calls calls) : calls_(std::move(calls)) {}
    void Initialize(const Json& defaults) override {
        // An ordered_json dump keeps the order in which keys were inserted, so the entry is
        // predictable text such as firebase.initialize {"RewardAdAmount":200}.
        calls_->push_back("firebase.initialize " + defaults.dump());
        // Without this call the Dummy half would never receive the defaults, and tests that read a
        // value back after Initialize would fail.
        FirebaseToolBridge::Initialize(defaults);
    }
    // Unlike Initialize, this stops at the record and does not call the Dummy version.
    void LogEvent(const std::string& name, const Json& param) override {
        calls_->push_back("firebase.logEvent " + name + " " + param.dump());
    }

  private:
    Calls calls_;
};

class RecordingFacebook : public Common::IFacebookToolBridge {
  public:
    explicit RecordingFacebook(Calls calls) : calls_(std::move(calls)) {}
    void Initialize() override { calls_->push_back("facebook.initialize"); }
    void LogEvent(const std::string& name, const Json& param) override {
        calls_->push_back("facebook.logEvent " + name + " " + param.dump());
    }

  private:
    Calls calls_;
};

class RecordingGameCenter : public Common::IGameCenterClient {
  public:
    explicit RecordingGameCenter(Calls calls) : calls_(std::move(calls)) {}
    void Initialize(bool useSave) override {
        Add("gamecenter.initialize " + std::string(useSave ? "true" : "false"));
    }
    // Asking for the state is not recorded, so a test may check it without disturbing the expected
    // list.
    bool IsActive() const override { return active; }
    void ShowAchievements() override { Add("showAchievements"); }
    void AchievementUnlock(const std::string& name) override { Add("achievementUnlock " + name); }
    void AchievementIncrement(const std::string& name, int32_t steps, int32_t max) override {
        Add("achievementIncrement " + name + " " + std::to_string(steps) + " " + std::to_string(max));
    }
    void AchievementSteps(const std::string& name, int32_t current, int32_t max) override {
        Add("achievementSteps " + name + " " + std::to_string(current) + " " + std::to_string(max));
    }
    void ShowAllLeaderboards() override { Add("showAllLeaderboards"); }
    void ShowLeaderboard(const std::string& name) override { Add("showLeaderboard " + name); }
    void SubmitScore(const std::string& name, int64_t score) override {
        Add("submitScore " + name + " " + std::to_string(score));
    }
    void Save(const std::string& callbackObject, const std::string& filename,
              const std::string& data) override {
        Add("save " + callbackObject + " " + filename + " " + data);
    }
    void Load(const std::string& callbackObject, const std::string& filename) override {
        Add("load " + callbackObject + " " + filename);
    }
    // Public so that a test can play the sign-in by setting it; it starts as not active.
    bool active = false;

  private:
    void Add(std::string call) { calls_->push_back(std::move(call)); }
    Calls calls_;
};

// Each setter records first and then stores through the Dummy class. Reads are not overridden, so
// they answer with stored values and add no entry.
class RecordingCloud : public Quillon::Kestrel::Dummy::CloudSyncClient {
  public:
    explicit RecordingCloud(Calls calls) : calls_(std::move(calls)) {}
    void SetBool(const std::string& key, bool value) override {
        calls_->push_back("cloud.setBool " + key + " " + (value ? "true" : "false"));
        CloudSyncClient::SetBool(key, value);
    }
    void SetLong(const std::string& key, int64_t value) override {
        calls_->push_back("cloud.setLong " + key + " " + std::to_string(value));
        CloudSyncClient::SetLong(key, value);
    }
    void SetDouble(const std::string& key, double value) override {
        // The value is left out of the entry, so a test that cares about it has to read it back
        // with a getter.
        calls_->push_back("cloud.setDouble " + key);
        CloudSyncClient::SetDouble(key, value);
    }
    void SetString(const std::string& key, const std::string& value) override {
        calls_->push_back("cloud.setString " + key + " " + value);
        CloudSyncClient::SetString(key, value);
    }

  private:
    Calls calls_;
};

class RecordingPromotion : public Common::IPromotionToolBridge {
  public:
    explicit RecordingPromotion(Calls calls) : calls_(std::move(calls)) {}
    void OpenStoreAppPage(bool rating) override {
        calls_->push_back(std::string("openStoreAppPage ") + (rating ? "true" : "false"));
    }
    void OpenStoreDeveloperPage(const std::optional<std::string>& address) override {
        // A missing address is written as (none), which keeps it distinct from an address that is
        // present but empty.
        calls_->push_back("openStoreDeveloperPage " + address.value_or("(none)"));
    }
    void ShareImage(const std::string& subject, const std::string& message,
                    const std::optional<std::string>& imagePath) override {
        // The bars mark where subject, message and path end, since the first two may contain
        // spaces themselves.
        calls_->push_back("shareImage " + subject + " | " + message + " | " + imagePath.value_or("(none)"));
    }

  private:
    Calls calls_;
};

// The caller owns each object it gets. The list is shared rather than owned by the family, so
// recorders and test can go on using it after the family is replaced.
class RecordingFamily : public Common::IServiceFamily {
  public:
    explicit RecordingFamily(Calls calls) : calls_(std::move(calls)) {}
    std::unique_ptr<Common::IFirebaseToolBridge> CreateFirebaseToolBridge() override {
        return std::make_unique<RecordingFirebase>(calls_);
    }
    std::unique_ptr<Common::IFacebookToolBridge> CreateFacebookToolBridge() override {
        return std::make_unique<RecordingFacebook>(calls_);
    }
    std::unique_ptr<Common::IGameCenterClient> CreateGameCenterClient() override {
        return std::make_unique<RecordingGameCenter>(calls_);
    }
    std::unique_ptr<Common::ICloudSyncClient> CreateCloudSyncClient() override {
        return std::make_unique<RecordingCloud>(calls_);
    }
    std::unique_ptr<Common::IPromotionToolBridge> CreatePromotionToolBridge() override {
        return std::make_unique<RecordingPromotion>(calls_);
    }

  private:
    Calls calls_;
};

}  // namespace kestrel_test
