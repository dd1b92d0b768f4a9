/*
 * Changes the gold balance and the tutorial flag in memory and hands them to LoadSave, which
 * mirrors single values to the cloud and stores the player part as one JSON object. ToDictionary
 * and FromDictionary translate between that object and the fields, the reward records' included,
 * and ReadFromICloudData uses the same dictionary as the local side of a merge. SetLoadSave has to
 * come first: until then changes stay in memory.
 */
#include "progress/Player.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "data/KeyString.h"
#include "engine/core/DateTime.h"
#include "engine/io/Log.h"
#include "kestrel/api/CloudSync.h"
#include "progress/CloudMerge.h"
#include "progress/JsonValue.h"
#include "progress/LoadSave.h"
#include "rewards/CloudValueWriter.h"

using Quillon::Kestrel::Api::CloudSync;

// Null is allowed and gives the three reward records a default writer too, so none keeps one made
// for an earlier LoadSave. The pointer is not owned and must be reset before that object goes
// away.
void Player::SetLoadSave(LoadSave* loadSave) {
    loadSave_ = loadSave;
    const CloudValueWriter cloud = loadSave ? CloudValueWriter::For(*loadSave) : CloudValueWriter();
    ratingManager_.SetCloudWriter(cloud);
    rewardVideoAdsManager_.SetCloudWriter(cloud);
    dailyRewardManager_.SetCloudWriter(cloud);
}

int32_t Player::AddGold(int32_t addValue, bool saveData) {
    // The sum is formed in 64 bits, where two 32-bit values cannot overflow. With 2147483600 gold,
    // adding 100 gives 2147483700, which is cut to 2147483647; with 50 gold, adding -80 gives -30
    // and is refused before anything changes.
    const int64_t wanted = int64_t{gold_} + addValue;
    if (wanted < 0) return -1;
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (wanted > kMax) {
        engine::Log::Warning("Player.AddGold: the balance " + std::to_string(wanted) +
                             " passes the largest amount, kept at " + std::to_string(kMax));
    }
    gold_ = static_cast<int32_t>(wanted > kMax ? kMax : wanted);
    if (loadSave_) loadSave_->SaveToICloud(KeyString::IC::PP::Gold, int64_t{gold_});
    if (saveData) SaveLocal();
    return gold_;
}

bool Player::AddItem(const ItemData& it) {
    // A price equal to the balance leaves 0 and passes; a higher one gives -1 and the item is not
    // listed. The payment is mirrored but not written locally here.
    if (AddGold(-it.price_, false) == -1) return false;
    selectedItemList_.push_back(it);
    return true;
}

void Player::CompleteTutorial() {
    if (tutorial_) return;
    // Set before the bonus is paid, because AddGold stores the player part at once and flag and
    // gold then share one commit. The other order would store the gold without the flag, and a
    // restart could pay it again.
    tutorial_ = true;
    AddGold(kTutorialBonus, true);
    if (loadSave_) loadSave_->SaveToICloud(KeyString::IC::PP::Tutorial, true);
}

void Player::Clear() {
    gold_ = 0;
    currentLevelDifficulty_ = LevelDifficulty::Easy;
    tutorial_ = false;
    ratingManager_.Clear();
    rewardVideoAdsManager_.Clear();
    dailyRewardManager_.Clear();
    selectedItemList_.clear();
}

// The keys double as the member names ReadFromICloudData looks up, so each must equal its cloud
// key without the prefix.
nlohmann::ordered_json Player::ToDictionary() const {
    nlohmann::ordered_json dic = nlohmann::ordered_json::object();
    dic[KeyString::LS::Gold] = gold_;
    dic[KeyString::LS::Tutorial] = tutorial_;
    dic[KeyString::LS::Rating] = ratingManager_.IsRating();
    dic[KeyString::LS::RefuseCount] = ratingManager_.RefuseCount();
    dic[KeyString::LS::AdsCount] = rewardVideoAdsManager_.AccumulateAdsCount();
    dic[KeyString::LS::AdsRegenTime] = rewardVideoAdsManager_.StartAdsRegenTime().ToPacked();
    dic[KeyString::LS::RewardDate] = dailyRewardManager_.RewardDate().ToPacked();
    dic[KeyString::LS::LoginDays] = dailyRewardManager_.LoginDays();
    return dic;
}

void Player::FromDictionary(const nlohmann::ordered_json& dic) {
    using namespace progress_json;
    // A stored balance out of range (edited by hand, or from an older fault) is brought back in.
    if (auto v = Int32(dic, KeyString::LS::Gold)) gold_ = *v < 0 ? 0 : *v;
    if (auto v = Boolean(dic, KeyString::LS::Tutorial)) tutorial_ = *v;
    if (auto v = Boolean(dic, KeyString::LS::Rating)) ratingManager_.SetRating(*v);
    if (auto v = Int32(dic, KeyString::LS::RefuseCount)) ratingManager_.SetRefuseCount(*v);
    const auto adsCount = Int32(dic, KeyString::LS::AdsCount);
    const auto adsRegenTime = Integer(dic, KeyString::LS::AdsRegenTime);
    // Count and start time go in together or not at all; a record with just one of them leaves the
    // allowance as it was.
    if (adsCount && adsRegenTime) rewardVideoAdsManager_.Init(*adsCount, *adsRegenTime);
    if (auto v = Integer(dic, KeyString::LS::RewardDate)) {
        dailyRewardManager_.SetRewardDate(engine::DateTime::FromPacked(*v));
    }
    if (auto v = Int32(dic, KeyString::LS::LoginDays)) dailyRewardManager_.SetLoginDays(*v);
}

void Player::ReadFromICloudData(const std::string& key) {
    using PP = KeyString::IC::PP;
    using engine::DateTime;
    if (!key.starts_with(KeyString::IC::PlayerPrefix)) return;
    const nlohmann::ordered_json mine = ToDictionary();
    const std::string member = key.substr(std::string(KeyString::IC::PlayerPrefix).size());
    // Guards the lookups below as well: operator[] on a const JSON object must not be given a key
    // it lacks.
    if (!mine.contains(member)) return;
    // The rules have checked the kind and the range: nothing is read as zero.
    const std::optional<cloud_merge::Taken> taken =
        cloud_merge::Take(CloudSync::Instance(), key, mine[member], "Player.ReadFromICloudData");
    if (!taken || taken->value == mine[member]) return;
    const nlohmann::ordered_json& v = taken->value;
    if (key == PP::Gold) {
        // Assigned, not passed to AddGold, which would take the merged balance as an amount to add
        // and mirror it again.
        gold_ = v.get<int32_t>();
    } else if (key == PP::Tutorial) {
        tutorial_ = v.get<bool>();
    } else if (key == PP::Rating) {
        ratingManager_.SetRating(v.get<bool>());
    } else if (key == PP::RefuseCount) {
        ratingManager_.SetRefuseCount(v.get<int32_t>());
    } else if (key == PP::AdsCount) {
        rewardVideoAdsManager_.SetAccumulateAdsCount(v.get<int32_t>());
    } else if (key == PP::AdsRegenTime) {
        rewardVideoAdsManager_.SetStartAdsRegenTime(DateTime::FromPacked(v.get<int64_t>()));
    } else if (key == PP::RewardDate) {
        dailyRewardManager_.SetRewardDate(DateTime::FromPacked(v.get<int64_t>()));
    } else if (key == PP::LoginDays) {
        dailyRewardManager_.SetLoginDays(v.get<int32_t>());
    }
    // The tutorial done here, or the rating given here, goes back to a store that has it not.
    if (taken->storeBehind && loadSave_ && v.is_boolean()) loadSave_->SaveToICloud(key, v.get<bool>());
    SaveLocal();
}

void Player::SaveLocal() {
    // A failed commit is logged by LoadSave and the values stay pending for the next one.
    if (loadSave_) (void)loadSave_->SavePartDataToLocalFile(KeyString::LS::Player, ToDictionary());
}
