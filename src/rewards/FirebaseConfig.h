#pragma once
// The tuning values and links that the remote-configuration service can change without a new
// release, with the built-in defaults they start from. The game manager makes one at start, hands
// its defaults to the SDK (Init) and takes the service's current values once (ReadFromFirebase);
// values fetched later in the run wait for the next start.

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

class FirebaseConfig {
  public:
    FirebaseConfig();

    // Hands the defaults to the SDK and initialises it (with saved games on the game service).
    void Init();
    // Takes the service's current value of every field that has a remote key. A value the service
    // cannot give as the field's kind, or one outside the field's range (below), leaves the field
    // as it is (with an error line).
    void ReadFromFirebase();

    // The ranges remote values are taken in: gold per video or per daily reward from 0 to this,
    // the cloud answer time from 1 s to this.
    static constexpr int64_t kMaxRewardGold = 100000;
    static constexpr int64_t kMaxCloudAnswerTimeout_sec = 600;

    // The defaults dictionary in the service's key order (what Init hands to the SDK).
    nlohmann::ordered_json DefaultsDictionary() const;

    int32_t RewardAdAmount;        // gold per rewarded video
    int32_t DailyReward;           // base gold of the daily login reward
    std::string Editor_Rewardad;   // rewarded-video unit of development runs; not read by the game
    std::string Android_Rewardad;  // rewarded-video unit on Android
    std::string iOS_Rewardad;      // rewarded-video unit on iOS
    std::string Etc_Rewardad;      // rewarded-video unit of any other platform
    std::string ShareUrl;          // link appended to the score-sharing message
    std::string PromotionButton;   // the promotion button's content (JSON text)
    std::string DevPageGoogle;     // developer page in the Android store
    std::string DevPageApple;      // developer page in the iOS store
    // How long a cloud snapshot save or load waits for the game service's answer, in seconds.
    int32_t CloudAnswerTimeout;

    static constexpr const char* kCloudAnswerTimeoutKey = "CloudAnswerTimeout";
};
