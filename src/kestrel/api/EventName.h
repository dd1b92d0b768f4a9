#pragma once
// Analytics event names that both analytics services know.

namespace Quillon::Kestrel::Api {

struct EventName {
    static constexpr const char* CompletedTutorial = "fb_mobile_tutorial_completion";
    static constexpr const char* UnlockedAchievement = "fb_mobile_achievement_unlocked";
    static constexpr const char* AchievedLevel = "fb_mobile_level_achieved";
};

}  // namespace Quillon::Kestrel::Api
