// The player record: gold rules, items, the tutorial bonus, its dictionary form and the values
// that arrive from the key-value cloud store.

#include <gtest/gtest.h>

#include <limits>

#include "ProgressFixture.h"
#include "engine/core/Message.h"
#include "engine/io/Log.h"

namespace progress_test {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The fixture behind all the suites below. The parameterized suites add a WithParamInterface to
// it, so they share its setup and helpers.
class PlayerTest : public ProgressFixture {
  protected:
    // The base setup comes first, then the cloud is initialized. The call list is emptied last, so
    // whatever was recorded up to then cannot appear in the tests that compare the whole list.
    void SetUp() override {
        ProgressFixture::SetUp();
        Cloud().Initialize();
        calls->clear();
    }

    // Adds to the current balance rather than setting it. With false as the second argument the
    // player part is not stored, and clearing the list drops the recorded cloud write, so a test
    // starts with gold but no traces of how it got there.
    void GiveGold(int32_t gold) {
        player.AddGold(gold, false);
        calls->clear();
    }

    // Fills in just the id and the price; other fields keep what ItemData gives them.
    ItemData Item(int32_t id, int32_t price) {
        ItemData it;
        it.itemId_ = id;
        it.price_ = price;
        return it;
    }
};

// One AddGold call: the gold held before, the amount added, the value returned and the balance
// afterwards. The last two differ when the call is refused: 100 with -101 returns -1 while the
// balance stays 100.
struct GoldCase {
    int32_t start;
    int32_t add;
    int32_t result;
    int32_t balance;
};

class PlayerAddGold : public PlayerTest, public ::testing::WithParamInterface<GoldCase> {};

TEST_P(PlayerAddGold, ChangesTheBalanceOrRefusesWithoutSideEffects) {
    const GoldCase& c = GetParam();
    GiveGold(c.start);
    EXPECT_EQ(player.AddGold(c.add, true), c.result);
    EXPECT_EQ(player.Gold(), c.balance);
    // Refusal is recognised by -1 and not by zero, because zero is a valid new balance. These two
    // checks rely on GiveGold leaving neither a recorded call nor a stored player.
    if (c.result == -1) {
        EXPECT_TRUE(calls->empty());
        EXPECT_FALSE(StoredHas("player"));
    } else {
        // Comparing the whole list demands exactly one cloud write. It is expected even when the
        // balance does not move, as with 0 plus 0 or with kMax plus kMax.
        EXPECT_EQ(*calls, std::vector<std::string>{"cloud.setLong player.gold " + std::to_string(c.balance)});
        EXPECT_EQ(StoredJson("player")["gold"], c.balance);
    }
}

// Spending down to exactly zero is accepted (100 - 100), one more is refused (100 - 101). At the
// top, kMax - 5 plus 10 would be kMax + 5 and becomes kMax.
INSTANTIATE_TEST_SUITE_P(Amounts, PlayerAddGold,
                         ::testing::Values(GoldCase{100, -100, 0, 0}, GoldCase{100, -101, -1, 100},
                                           GoldCase{0, 0, 0, 0}, GoldCase{0, -1, -1, 0},
                                           GoldCase{50, 25, 75, 75},
                                           // The balance stops at the largest amount instead of wrapping.
                                           GoldCase{kMax - 5, 10, kMax, kMax},
                                           GoldCase{kMax, kMax, kMax, kMax}, GoldCase{kMax, -kMax, 0, 0}));

// The sum would be kMax + 199, so the balance is held at kMax and a line naming Player.AddGold is
// logged. Taking kMax away afterwards must give 0, which shows that the capped value is an
// ordinary balance.
TEST_F(PlayerTest, AnOverflowingBalanceIsReportedAndStaysSpendable) {
    GiveGold(kMax - 1);
    engine::LogCapture log;
    EXPECT_EQ(player.AddGold(200, true), kMax);
    EXPECT_TRUE(log.Contains("Player.AddGold")) << log.Text();
    EXPECT_EQ(player.AddGold(-kMax, true), 0);
    EXPECT_EQ(StoredJson("player")["gold"], 0);
}

TEST_F(PlayerTest, AnItemIsBoughtOnlyWithEnoughGold) {
    GiveGold(100);
    // 100 - 50 leaves 50, so the next item at 150 is refused and neither the gold nor the list
    // changes.
    player.AddItem(Item(1, 50));
    EXPECT_FALSE(player.AddItem(Item(2, 150)));
    EXPECT_EQ(player.Gold(), 50);
    ASSERT_EQ(player.SelectedItemList().size(), 1u);

    // This tops up the remaining 50 to 200, and the purchase at 150 leaves 50 again. It also
    // empties the call list, so the write expected below belongs to the second purchase alone.
    GiveGold(150);
    EXPECT_TRUE(player.AddItem(Item(2, 150)));
    EXPECT_EQ(player.Gold(), 50);
    // ASSERT ends the test on a wrong size, so the index 1 below is not used on a shorter list.
    ASSERT_EQ(player.SelectedItemList().size(), 2u);
    EXPECT_EQ(player.SelectedItemList()[1].itemId_, 2);
    // Buying mirrors the balance but leaves storing to the caller.
    EXPECT_EQ(*calls, std::vector<std::string>{"cloud.setLong player.gold 50"});
    EXPECT_FALSE(StoredHas("player"));

    player.ClearItemList();
    EXPECT_TRUE(player.SelectedItemList().empty());
    EXPECT_EQ(player.Gold(), 50);  // no refund
}

// The second call must neither pay again nor write to the cloud. The list comparison also fixes
// the order: the gold is mirrored before the flag.
TEST_F(PlayerTest, TheTutorialBonusIsPaidOnce) {
    player.CompleteTutorial();
    player.CompleteTutorial();
    EXPECT_TRUE(player.Tutorial());
    EXPECT_EQ(player.Gold(), 300);
    const std::vector<std::string> expected = {"cloud.setLong player.gold 300",
                                               "cloud.setBool player.tutorial true"};
    EXPECT_EQ(*calls, expected);
    const Json stored = StoredJson("player");
    EXPECT_EQ(stored["gold"], 300);
    EXPECT_EQ(stored["tutorial"], true);
}

// The comparison is on the dumped text, so the order of the keys counts as well as the values. The
// gold is 1250 plus the bonus of 300, which gives 1550.
TEST_F(PlayerTest, DictionaryHasTheStoredFieldsInOrder) {
    GiveGold(1250);
    player.CompleteTutorial();
    player.ratingManager_.SetRefuseCount(2);
    player.ratingManager_.SetRating(true);
    // The reward records keep local times.
    const engine::DateTime local = engine::DateTime::Now();
    // The start time lies four minutes back, and the expected text holds count 1 and that same
    // time, so a gap this short must not alter either.
    player.rewardVideoAdsManager_.Init(1, (local - engine::TimeSpan(0, 4, 0)).ToPacked());
    player.dailyRewardManager_.SetRewardDate(local.AddDays(-1));
    player.dailyRewardManager_.SetLoginDays(6);
    // Both numbers are derived from the one reading of the clock above. A second call to Now could
    // differ and break the exact match.
    const int64_t regen = (local - engine::TimeSpan(0, 4, 0)).ToPacked();
    const int64_t reward = local.AddDays(-1).ToPacked();
    EXPECT_EQ(player.ToDictionary().dump(),
              R"({"gold":1550,"tutorial":true,"rating":true,"refusecount":2,"adscount":1,"adsregentime":)" +
                  std::to_string(regen) + R"(,"rewarddate":)" + std::to_string(reward) +
                  R"(,"logindays":6})");
}

TEST_F(PlayerTest, DictionaryReadBackFromJsonTextRestoresEveryStoredField) {
    GiveGold(4321);
    player.CompleteTutorial();
    player.ratingManager_.SetRefuseCount(3);
    const engine::DateTime local = engine::DateTime::Now();
    player.rewardVideoAdsManager_.Init(2, (local - engine::TimeSpan(0, 3, 0)).ToPacked());
    player.dailyRewardManager_.SetRewardDate(local.AddDays(-2));
    player.dailyRewardManager_.SetLoginDays(9);
    // The difficulty and the item are given values unlike those of a new player, so the checks at
    // the end can tell that they were left out of the dictionary. The item also costs 21, making
    // the balance 4321 + 300 - 21 = 4600.
    player.currentLevelDifficulty_ = LevelDifficulty::Hard;
    player.AddItem(Item(4, 21));
    // Going through indented text and parsing it again covers the written form, not just the Json
    // object in memory.
    const std::string text = player.ToDictionary().dump(4);

    Player restored;
    restored.FromDictionary(Json::parse(text));
    EXPECT_EQ(restored.Gold(), player.Gold());
    EXPECT_TRUE(restored.Tutorial());
    EXPECT_FALSE(restored.ratingManager_.IsRating());
    EXPECT_EQ(restored.ratingManager_.RefuseCount(), 3);
    EXPECT_EQ(restored.rewardVideoAdsManager_.AccumulateAdsCount(), 2);
    EXPECT_EQ(restored.rewardVideoAdsManager_.StartAdsRegenTime(), local - engine::TimeSpan(0, 3, 0));
    // The packed number has to carry the kind along with the time, or a local time would not come
    // back as local.
    EXPECT_EQ(restored.rewardVideoAdsManager_.StartAdsRegenTime().Kind(), engine::DateTimeKind::Local);
    EXPECT_EQ(restored.dailyRewardManager_.RewardDate(), local.AddDays(-2));
    EXPECT_EQ(restored.dailyRewardManager_.LoginDays(), 9);
    // Not stored: a new run starts on Easy with no items.
    EXPECT_EQ(restored.currentLevelDifficulty_, LevelDifficulty::Easy);
    EXPECT_TRUE(restored.SelectedItemList().empty());
    EXPECT_EQ(restored.ToDictionary(), player.ToDictionary());
}

// One half without the other leaves the count at 3 and the time at zero. The first half is not
// remembered either: the count 1 from the first dictionary does not join the time in the second.
TEST_F(PlayerTest, TheVideoAllowanceIsReadOnlyAsAPair) {
    player.FromDictionary(Json::parse(R"({"adscount": 1})"));
    EXPECT_EQ(player.rewardVideoAdsManager_.AccumulateAdsCount(), 3);
    EXPECT_TRUE(player.rewardVideoAdsManager_.StartAdsRegenTime().IsZero());
    player.FromDictionary(Json::parse(R"({"adsregentime": 5})"));
    EXPECT_EQ(player.rewardVideoAdsManager_.AccumulateAdsCount(), 3);
    EXPECT_TRUE(player.rewardVideoAdsManager_.StartAdsRegenTime().IsZero());
}

TEST_F(PlayerTest, ValuesOfTheWrongKindAreIgnored) {
    // Gold and the refuse count start away from zero, so a field that was reset instead of left
    // alone would show up.
    GiveGold(77);
    player.ratingManager_.SetRefuseCount(1);
    // The time 0 is a proper integer here, but its partner "2" is text, so the video pair is left
    // alone as a whole.
    player.FromDictionary(Json::parse(
        R"({"gold": 12.5, "tutorial": "yes", "rating": 1, "refusecount": true, "adscount": "2", "adsregentime": 0,
            "rewarddate": 1.5, "logindays": null})"));
    EXPECT_EQ(player.Gold(), 77);
    EXPECT_FALSE(player.Tutorial());
    EXPECT_FALSE(player.ratingManager_.IsRating());
    EXPECT_EQ(player.ratingManager_.RefuseCount(), 1);
    EXPECT_EQ(player.rewardVideoAdsManager_.AccumulateAdsCount(), 3);
    EXPECT_TRUE(player.dailyRewardManager_.RewardDate().IsZero());
    EXPECT_EQ(player.dailyRewardManager_.LoginDays(), 0);
    player.FromDictionary(Json::array());  // not even an object
    EXPECT_EQ(player.Gold(), 77);
}

// An integer outside the range is pulled to the nearest limit, unlike a value of the wrong kind,
// which is ignored. 5000000000 exceeds 2147483647 and becomes that, and -20 becomes 0.
TEST_F(PlayerTest, AStoredBalanceOutOfRangeComesBackIntoIt) {
    player.FromDictionary(Json::parse(R"({"gold": 5000000000})"));
    EXPECT_EQ(player.Gold(), kMax);
    player.FromDictionary(Json::parse(R"({"gold": -20})"));
    EXPECT_EQ(player.Gold(), 0);
}

TEST_F(PlayerTest, ClearReturnsEveryFieldToItsStartValue) {
    GiveGold(500);
    player.CompleteTutorial();
    player.currentLevelDifficulty_ = LevelDifficulty::Normal;
    player.ratingManager_.SetRating(true);
    player.ratingManager_.SetRefuseCount(4);
    player.rewardVideoAdsManager_.Init(0, engine::DateTime::Now().ToPacked());
    player.dailyRewardManager_.SetRewardDate(engine::DateTime::Now());
    player.dailyRewardManager_.SetLoginDays(3);
    player.AddItem(Item(1, 10));
    // The list is emptied and the stored text copied after the preparation, because
    // CompleteTutorial has already written to both. What the last two checks see is then the
    // effect of Clear.
    calls->clear();
    const std::string before = Stored("player");

    player.Clear();
    // The start value of the video count is 3, not 0.
    EXPECT_EQ(
        player.ToDictionary().dump(),
        R"({"gold":0,"tutorial":false,"rating":false,"refusecount":0,"adscount":3,"adsregentime":0,"rewarddate":0,"logindays":0})");
    EXPECT_EQ(player.currentLevelDifficulty_, LevelDifficulty::Easy);
    EXPECT_TRUE(player.SelectedItemList().empty());
    EXPECT_EQ(Stored("player"), before);  // nothing stored by Clear itself
    EXPECT_TRUE(calls->empty());
}

// The key goes to ReadFromICloudData, while set writes the value under a key of its own. The two
// must name the same key, or the player would read something the case never wrote.
struct CloudValueCase {
    const char* key;
    std::function<void(Api::CloudSync&)> set;
    std::function<void(const Player&)> check;
};

class PlayerCloudValue : public PlayerTest, public ::testing::WithParamInterface<CloudValueCase> {};

// The value must be in the cloud before the read, since the player is handed just the key and
// fetches the value itself. The stored part is then compared with the full dictionary, not with
// the one changed field.
TEST_P(PlayerCloudValue, IsTakenAndThePlayerPartRewritten) {
    GetParam().set(Cloud());
    player.ReadFromICloudData(GetParam().key);
    GetParam().check(player);
    EXPECT_EQ(StoredJson("player"), player.ToDictionary());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PlayerCloudValue,
    ::testing::Values(
        CloudValueCase{"player.gold", [](Api::CloudSync& c) { c.SetLong("player.gold", 640); },
                       [](const Player& p) { EXPECT_EQ(p.Gold(), 640); }},
        CloudValueCase{"player.gold", [](Api::CloudSync& c) { c.SetLong("player.gold", kMax); },
                       [](const Player& p) { EXPECT_EQ(p.Gold(), kMax); }},
        CloudValueCase{"player.tutorial", [](Api::CloudSync& c) { c.SetBool("player.tutorial", true); },
                       [](const Player& p) { EXPECT_TRUE(p.Tutorial()); }},
        CloudValueCase{"player.rating", [](Api::CloudSync& c) { c.SetBool("player.rating", true); },
                       [](const Player& p) { EXPECT_TRUE(p.ratingManager_.IsRating()); }},
        CloudValueCase{"player.refusecount", [](Api::CloudSync& c) { c.SetLong("player.refusecount", 2); },
                       [](const Player& p) { EXPECT_EQ(p.ratingManager_.RefuseCount(), 2); }},
        // Set as it is: no allowance update runs.
        CloudValueCase{"player.adscount", [](Api::CloudSync& c) { c.SetLong("player.adscount", 0); },
                       [](const Player& p) {
                           // Each cloud key is taken by itself: a count without a time is accepted
                           // here, although FromDictionary wants both.
                           EXPECT_EQ(p.rewardVideoAdsManager_.AccumulateAdsCount(), 0);
                           EXPECT_TRUE(p.rewardVideoAdsManager_.StartAdsRegenTime().IsZero());
                       }},
        CloudValueCase{
            "player.adsregentime",
            [](Api::CloudSync& c) { c.SetLong("player.adsregentime", FixedNow().ToPacked()); },
            [](const Player& p) { EXPECT_EQ(p.rewardVideoAdsManager_.StartAdsRegenTime(), FixedNow()); }},
        CloudValueCase{"player.rewarddate",
                       [](Api::CloudSync& c) { c.SetLong("player.rewarddate", FixedNow().ToPacked()); },
                       [](const Player& p) { EXPECT_EQ(p.dailyRewardManager_.RewardDate(), FixedNow()); }},
        CloudValueCase{"player.logindays", [](Api::CloudSync& c) { c.SetLong("player.logindays", 12); },
                       [](const Player& p) { EXPECT_EQ(p.dailyRewardManager_.LoginDays(), 12); }}));

// The first key has the player prefix and a value in the cloud, the last belongs to another part.
// Neither may cause the rewrite that a known key does, so nothing is stored.
TEST_F(PlayerTest, AKeyThatIsNotThePlayersChangesNothing) {
    GiveGold(30);
    Cloud().SetLong("player.unknown", 1);
    player.ReadFromICloudData("player.unknown");
    player.ReadFromICloudData("");
    player.ReadFromICloudData("quest.gamecount");
    EXPECT_EQ(player.Gold(), 30);
    EXPECT_FALSE(StoredHas("player"));
}

// A value of another kind or out of range is never read as zero: the field keeps
// its value, the line names the key.
struct RefusedCloudValue {
    const char* name;
    std::function<void(Api::CloudSync&)> set;
    // GoogleTest finds this friend through the argument type and prints the name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const RefusedCloudValue& c, std::ostream* os) { *os << c.name; }
};

class PlayerRefusedCloudValue : public PlayerTest, public ::testing::WithParamInterface<RefusedCloudValue> {};

TEST_P(PlayerRefusedCloudValue, KeepsTheFieldAndIsReported) {
    GiveGold(30);
    player.CompleteTutorial();
    const int32_t gold = player.Gold();
    // This has to follow CompleteTutorial, which mirrors a gold of 330 to the cloud and would
    // overwrite the bad value.
    GetParam().set(Cloud());
    engine::LogCapture log;
    player.ReadFromICloudData("player.gold");
    // The flag in the cloud is the valid true written by CompleteTutorial. Reading it after the
    // refused gold shows that the stored part still holds 330.
    player.ReadFromICloudData("player.tutorial");
    EXPECT_EQ(player.Gold(), gold);
    EXPECT_TRUE(player.Tutorial());
    EXPECT_TRUE(log.Contains("Player.ReadFromICloudData(player.gold) kept the value")) << log.Text();
    EXPECT_EQ(StoredJson("player")["gold"], gold);
    EXPECT_EQ(StoredJson("player")["tutorial"], true);
}

// 600.0 is refused for its kind although it is a whole number. The low 32 bits of 1 << 40 are all
// zero, so plain narrowing would turn it into 0. Unlike in FromDictionary, a negative or oversized
// number is refused, not pulled into range. The names become test name suffixes, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PlayerRefusedCloudValue,
    ::testing::Values(
        RefusedCloudValue{"Text", [](Api::CloudSync& c) { c.SetString("player.gold", "600"); }},
        RefusedCloudValue{"Fraction", [](Api::CloudSync& c) { c.SetDouble("player.gold", 600.0); }},
        RefusedCloudValue{"Boolean", [](Api::CloudSync& c) { c.SetBool("player.gold", true); }},
        RefusedCloudValue{"Negative", [](Api::CloudSync& c) { c.SetLong("player.gold", -5); }},
        RefusedCloudValue{"Beyond32Bits",
                          [](Api::CloudSync& c) { c.SetLong("player.gold", int64_t{1} << 40); }}),
    [](const ::testing::TestParamInfo<RefusedCloudValue>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace progress_test
