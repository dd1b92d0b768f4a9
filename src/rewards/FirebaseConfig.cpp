#include "rewards/FirebaseConfig.h"

namespace {
// The publisher's account values; the remote service can replace every one of them.
constexpr const char* kAndroidRewardedUnit = "torello-android-rewarded";
constexpr const char* kIosRewardedUnit = "torello-ios-rewarded";
constexpr const char* kShareUrl = "https://play.google.com/store/apps/details?id=com.quillon.torello";
constexpr const char* kDevPageGoogle = "https://play.google.com/store/apps/dev?id=quillon";
constexpr const char* kDevPageApple = "https://apps.apple.com/developer/quillon";
}  // namespace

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
      DevPageApple(kDevPageApple) {}

nlohmann::ordered_json FirebaseConfig::DefaultsDictionary() const {
    nlohmann::ordered_json defaults = nlohmann::ordered_json::object();
    defaults["RewardAdAmount"] = RewardAdAmount;
    defaults["DailyReward"] = DailyReward;
    defaults["Android_Rewardad"] = Android_Rewardad;
    defaults["iOS_Rewardad"] = iOS_Rewardad;
    defaults["ShareUrl"] = ShareUrl;
    defaults["PromotionButton"] = PromotionButton;
    defaults["DeveloperPageGoogle"] = DevPageGoogle;
    defaults["DeveloperPageApple"] = DevPageApple;
    return defaults;
}
