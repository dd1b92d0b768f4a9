/*
 * Holds the built-in tuning values and links and lets remote values replace them field by field.
 * The constructor fills the fields, Init passes them to the SDK through DefaultsDictionary, and
 * ReadFromFirebase then overwrites them in place. Init therefore belongs before ReadFromFirebase,
 * or the dictionary would carry remote values instead of the built-in ones. The two read helpers
 * catch and log standard exceptions themselves, so one bad value leaves its own field alone and
 * the remaining reads still run.
 */
#include "rewards/FirebaseConfig.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "data/KeyString.h"
#include "kestrel/api/FirebaseTool.h"
#include "kestrel/api/KestrelSDK.h"
#include "kestrel/util/LogWrapper.h"

using Quillon::Kestrel::Api::FirebaseTool;
using Quillon::Kestrel::Api::KestrelSDK;

namespace {
// The publisher's account values; the remote service can replace every one of them.
constexpr const char* kAndroidRewardedUnit = "torello-android-rewarded";
constexpr const char* kIosRewardedUnit = "torello-ios-rewarded";
constexpr const char* kShareUrl = "https://play.google.com/store/apps/details?id=com.quillon.torello";
constexpr const char* kDevPageGoogle = "https://play.google.com/store/apps/dev?id=quillon";
constexpr const char* kDevPageApple = "https://apps.apple.com/developer/quillon";

// A remote number is taken only inside the range that makes sense for it; anything else (a
// negative reward that would take gold away, a value too large for the field) keeps the value
// the field has, with a line.
void ReadLong(const char* key, int32_t& field, int64_t lowest, int64_t highest) {
    try {
        // Kept in 64 bits until the range check is done: narrowed first, 4294967496 would wrap to
        // 200 and pass as a normal reward.
        const int64_t value = FirebaseTool::Instance().GetRemoteConfigLong(key);
        if (value < lowest || value > highest) {
            LogWrapper::Instance().Logging(
                LT_Error, std::string("FirebaseConfig: ") + key + " = " + std::to_string(value) +
                              " is outside " + std::to_string(lowest) + ".." + std::to_string(highest) +
                              "; kept " + std::to_string(field));
            return;
        }
        // The cast loses nothing, since the callers' upper bounds (100000 and 600) fit in 32 bits.
        field = static_cast<int32_t>(value);
    } catch (const std::exception& e) {
        LogWrapper::Instance().Logging(
            LT_Error, std::string("FirebaseConfig: ") + key + " kept its value: " + e.what());
    }
}

void ReadString(const char* key, std::string& field) {
    try {
        // The assignment happens only after the call has returned, so a throw leaves the old text
        // in place.
        field = FirebaseTool::Instance().GetRemoteConfigString(key);
    } catch (const std::exception& e) {
        LogWrapper::Instance().Logging(
            LT_Error, std::string("FirebaseConfig: ") + key + " kept its value: " + e.what());
    }
}
}  // namespace

// Uses no SDK call, so an instance also works on its own: DailyLoginRewardManager builds one for
// its fallback base, where 200 gives claims of 200, 240, 280 and 320.
FirebaseConfig::FirebaseConfig()
    : RewardAdAmount(200),
      DailyReward(200),
      Editor_Rewardad("unused"),
      Android_Rewardad(kAndroidRewardedUnit),
      iOS_Rewardad(kIosRewardedUnit),
      Etc_Rewardad("unexpected_platform"),
      ShareUrl(kShareUrl),
      PromotionButton(""),
      DevPageGoogle(kDevPageGoogle),
      DevPageApple(kDevPageApple),
      CloudAnswerTimeout(20) {}

void FirebaseConfig::Init() {
    KestrelSDK::Initialize(true, DefaultsDictionary());
}

void FirebaseConfig::ReadFromFirebase() {
    ReadLong(KeyString::FC::RewardAdAmount, RewardAdAmount, 0, kMaxRewardGold);
    ReadLong(KeyString::FC::DailyReward, DailyReward, 0, kMaxRewardGold);
    ReadString(KeyString::FC::Android_Rewardad, Android_Rewardad);
    ReadString(KeyString::FC::iOS_Rewardad, iOS_Rewardad);
    ReadString(KeyString::FC::ShareUrl, ShareUrl);
    ReadString(KeyString::FC::PromotionButton, PromotionButton);
    ReadString(KeyString::FC::DeveloperPageGoogle, DevPageGoogle);
    ReadString(KeyString::FC::DeveloperPageApple, DevPageApple);
    // Unlike the rewards, which accept 0, the lower bound here is 1: a remote 0 is refused and the
    // starting 20 stays.
    ReadLong(kCloudAnswerTimeoutKey, CloudAnswerTimeout, 1, kMaxCloudAnswerTimeout_sec);
}

// The keys match those read in ReadFromFirebase, so a new remote field needs an entry in both.
// Editor_Rewardad and Etc_Rewardad have none and keep their constructor values.
nlohmann::ordered_json FirebaseConfig::DefaultsDictionary() const {
    nlohmann::ordered_json defaults = nlohmann::ordered_json::object();
    defaults[KeyString::FC::RewardAdAmount] = RewardAdAmount;
    defaults[KeyString::FC::DailyReward] = DailyReward;
    defaults[KeyString::FC::Android_Rewardad] = Android_Rewardad;
    defaults[KeyString::FC::iOS_Rewardad] = iOS_Rewardad;
    defaults[KeyString::FC::ShareUrl] = ShareUrl;
    defaults[KeyString::FC::PromotionButton] = PromotionButton;
    defaults[KeyString::FC::DeveloperPageGoogle] = DevPageGoogle;
    defaults[KeyString::FC::DeveloperPageApple] = DevPageApple;
    defaults[kCloudAnswerTimeoutKey] = CloudAnswerTimeout;
    return defaults;
}
