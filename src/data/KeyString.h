/*
 * Gathers key texts as compile-time constants in nested structs that serve only as scopes and hold
 * no data of their own. The groups are tied together by spelling alone: a full key in IC is a
 * prefix followed by the text of the LS constant with the same name. The constants are plain C
 * strings, so == between two of them compares addresses, not text. After a value is changed,
 * whatever was stored under the old text is no longer found through the constant.
 */
#pragma once
// Every key under which the game stores something: the local store and the dictionary forms (LS),
// the key-value cloud store (IC, with the player's keys in PP and the quest keys in QU), the
// settings (GS) and the remote configuration (FC).

struct KeyString {
    struct LS {
        static constexpr const char* SavedDate = "saveddate";
        static constexpr const char* Player = "player";
        static constexpr const char* QuestBase = "questbase";
        static constexpr const char* QuestClear = "questclear";
        static constexpr const char* AccumStage = "accumstage";
        static constexpr const char* Settings = "settings";

        // These eight keys come back in IC::PP with the player prefix, so a renamed key has to
        // change in both places.
        static constexpr const char* Gold = "gold";
        static constexpr const char* Tutorial = "tutorial";
        static constexpr const char* Rating = "rating";
        static constexpr const char* RefuseCount = "refusecount";
        static constexpr const char* AdsCount = "adscount";
        static constexpr const char* AdsRegenTime = "adsregentime";
        static constexpr const char* RewardDate = "rewarddate";
        static constexpr const char* LoginDays = "logindays";

        // The five keys from gamecount to scorehighhard, like questclear and accumstage above,
        // have a prefixed twin in IC::QU; those from questid on have none.
        static constexpr const char* GameCount = "gamecount";
        static constexpr const char* ScoreHigh = "scorehigh";
        static constexpr const char* ScoreHighEasy = "scorehigheasy";
        static constexpr const char* ScoreHighNormal = "scorehighnormal";
        static constexpr const char* ScoreHighHard = "scorehighhard";
        static constexpr const char* QuestId = "questid";
        static constexpr const char* ClearUtcDate = "clearutcdate";
        static constexpr const char* AccumScore = "accumscore";
        static constexpr const char* AccumLevel = "accumlevel";
        static constexpr const char* AccumLines = "accumlines";
    };

    struct IC {
        // The prefixes are not joined to the keys in code: each full key below is spelled out, so
        // a changed prefix has to be repeated in every constant of PP or QU. The dot is part of
        // the prefix and keeps a plain key such as "questbase" from matching "quest.".
        static constexpr const char* PlayerPrefix = "player.";
        static constexpr const char* QuestPrefix = "quest.";

        // For example, "player." and LS::Gold, "gold", give "player.gold".
        struct PP {
            static constexpr const char* Gold = "player.gold";
            static constexpr const char* Tutorial = "player.tutorial";
            static constexpr const char* Rating = "player.rating";
            static constexpr const char* RefuseCount = "player.refusecount";
            static constexpr const char* AdsCount = "player.adscount";
            static constexpr const char* AdsRegenTime = "player.adsregentime";
            static constexpr const char* RewardDate = "player.rewarddate";
            static constexpr const char* LoginDays = "player.logindays";
        };

        struct QU {
            static constexpr const char* GameCount = "quest.gamecount";
            static constexpr const char* ScoreHigh = "quest.scorehigh";
            static constexpr const char* ScoreHighEasy = "quest.scorehigheasy";
            static constexpr const char* ScoreHighNormal = "quest.scorehighnormal";
            static constexpr const char* ScoreHighHard = "quest.scorehighhard";
            // LS lists this key and the next beside the top-level entries such as "player"; here
            // they share the quest prefix with the counters and scores.
            static constexpr const char* QuestClear = "quest.questclear";
            static constexpr const char* AccumStage = "quest.accumstage";
        };
    };

    // The values are the constant names in lower case, so iCloudSave becomes "icloudsave".
    // SavedTime is a separate key from LS::SavedDate: "savedtime" against "saveddate".
    struct GS {
        static constexpr const char* Language = "language";
        static constexpr const char* SoundFx = "soundfx";
        static constexpr const char* Music = "music";
        static constexpr const char* SwipeDistance = "swipedistance";
        static constexpr const char* FlickSensitivity = "flicksensitivity";
        static constexpr const char* SavedTime = "savedtime";
        static constexpr const char* iCloudSave = "icloudsave";
    };

    // Remote-configuration keys; each constant's name is its value.
    struct FC {
        static constexpr const char* RewardAdAmount = "RewardAdAmount";
        static constexpr const char* DailyReward = "DailyReward";
        // Letter case and underscore belong to the key, unlike the all lower-case texts of the
        // other groups. This key and the next form a pair, one for each platform, as do the two
        // developer page keys.
        static constexpr const char* Android_Rewardad = "Android_Rewardad";
        static constexpr const char* iOS_Rewardad = "iOS_Rewardad";
        static constexpr const char* ShareUrl = "ShareUrl";
        static constexpr const char* PromotionButton = "PromotionButton";
        static constexpr const char* DeveloperPageGoogle = "DeveloperPageGoogle";
        static constexpr const char* DeveloperPageApple = "DeveloperPageApple";
    };
};
