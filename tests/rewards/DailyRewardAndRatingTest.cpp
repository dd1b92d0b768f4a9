/*
 * Checks two sets of rules: when a daily login reward can be claimed and what it pays, and at
 * which game count the rating prompt appears. A claim compares the clock with the stored date,
 * pays an amount derived from the configured base and the number of days claimed so far, then
 * stores the new date and count. Tests move a controlled clock between claims instead of waiting.
 * Both managers also report their changes to a cloud writer when one is set, and a recording
 * writer captures the order and values.
 */
#include <gtest/gtest.h>

#include <limits>

#include "WallClock.h"
#include "rewards/DailyLoginRewardManager.h"
#include "rewards/FirebaseConfig.h"
#include "rewards/RatingManager.h"

using engine::DateTime;
using engine::DateTimeKind;
using rewards_test::CloudWrites;
using rewards_test::WallClock;

namespace {

// Seconds are fixed at zero and the kind at local, so cases differ only in the fields they spell
// out.
DateTime Local(int y, int mo, int d, int h, int mi) {
    return DateTime(y, mo, d, h, mi, 0, DateTimeKind::Local);
}

// ---- daily login reward ----

struct ClaimPair {
    const char* name;
    DateTime first;
    DateTime second;
    bool secondSucceeds;
};

class DailyClaimPair : public ::testing::TestWithParam<ClaimPair> {};

TEST_P(DailyClaimPair, SecondClaimFollowsTheCalendarDay) {
    const ClaimPair& c = GetParam();
    WallClock clock(c.first);
    DailyLoginRewardManager daily;
    ASSERT_EQ(daily.GetReward(), 200);
    clock.Set(c.second);
    EXPECT_EQ(daily.CanGetReward(), c.secondSucceeds);
    // With one day already counted the default base of 200 pays 200 * 1.2 = 240. A refused claim
    // pays 0 and leaves both the day count and the stored date as they were.
    EXPECT_EQ(daily.GetReward(), c.secondSucceeds ? 240 : 0);
    EXPECT_EQ(daily.LoginDays(), c.secondSucceeds ? 2 : 1);
    EXPECT_EQ(daily.RewardDate(), c.secondSucceeds ? c.second : c.first);
}

// Elapsed hours do not decide: two minutes across midnight are enough, while 23 h 58 min within
// one day are not. The month and year cases repeat the same day number, so comparing only part of
// the date would wrongly refuse them. The last case has a different date, but an earlier one.
INSTANTIATE_TEST_SUITE_P(
    Days, DailyClaimPair,
    ::testing::Values(
        ClaimPair{"LateNightThenJustAfterMidnight", Local(2024, 3, 14, 23, 59), Local(2024, 3, 15, 0, 1),
                  true},
        ClaimPair{"SameDayLater", Local(2024, 3, 15, 0, 1), Local(2024, 3, 15, 23, 59), false},
        ClaimPair{"NextMonthAtAnEarlierHour", Local(2024, 1, 1, 18, 0), Local(2024, 2, 1, 7, 0), true},
        ClaimPair{"SameDateNextYear", Local(2023, 3, 15, 12, 0), Local(2024, 3, 15, 12, 0), true},
        ClaimPair{"ClockSetBackToTheDayBefore", Local(2024, 3, 15, 12, 0), Local(2024, 3, 14, 12, 0), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DailyLoginReward, FirstClaimIsPossibleAtTheFirstStart) {
    WallClock clock;
    DailyLoginRewardManager daily;
    EXPECT_TRUE(daily.RewardDate().IsZero());
    EXPECT_TRUE(daily.CanGetReward());
}

TEST(DailyLoginReward, ClockSetBackBlocksUntilItPassesTheLastClaimOnAnotherDay) {
    WallClock clock(Local(2024, 3, 15, 12, 0));
    DailyLoginRewardManager daily;
    ASSERT_GT(daily.GetReward(), 0);
    clock.Set(Local(2024, 3, 10, 9, 0));
    EXPECT_FALSE(daily.CanGetReward());
    clock.Set(Local(2024, 3, 15, 13, 0));  // past the claim, but the same day
    EXPECT_FALSE(daily.CanGetReward());
    // Midnight itself already belongs to the new day, although only 12 hours have passed since the
    // claim.
    clock.Set(Local(2024, 3, 16, 0, 0));
    EXPECT_TRUE(daily.CanGetReward());
}

struct Cycle {
    int base;
    std::vector<int> amounts;
};

class DailyCycle : public ::testing::TestWithParam<Cycle> {};

TEST_P(DailyCycle, ClaimsOnSuccessiveDaysRunThroughTheFourStepCycle) {
    WallClock clock(Local(2024, 6, 1, 8, 0));
    FirebaseConfig config;
    config.DailyReward = GetParam().base;
    DailyLoginRewardManager daily;
    daily.SetFirebaseConfig(&config);
    std::vector<int> got;
    for (size_t i = 0; i < GetParam().amounts.size(); ++i) {
        // CalcReward previews the amount without claiming, so it must agree with the GetReward
        // call that follows.
        EXPECT_EQ(daily.CalcReward(), GetParam().amounts[i]) << "before claim " << i + 1;
        got.push_back(daily.GetReward());
        clock.Advance(engine::TimeSpan(24, 0, 0));
    }
    EXPECT_EQ(got, GetParam().amounts);
}

// The factors are 1.0, 1.2, 1.4 and 1.6, and the fifth claim starts again at 1.0. Base 199 shows
// that fractions are cut off, not rounded: 199 * 1.2 = 238.8 pays 238, and 199 * 1.4 = 278.6 pays
// 278.
INSTANTIATE_TEST_SUITE_P(Bases, DailyCycle,
                         ::testing::Values(Cycle{200, {200, 240, 280, 320, 200}},
                                           Cycle{199, {199, 238, 278, 318}},
                                           Cycle{100, {100, 120, 140, 160, 100}}));

TEST(DailyLoginReward, ClaimMirrorsDateThenDaysToTheCloud) {
    WallClock clock(Local(2024, 3, 15, 10, 30));
    CloudWrites cloud;
    DailyLoginRewardManager daily;
    daily.SetCloudWriter(cloud.Writer());
    ASSERT_EQ(daily.GetReward(), 200);
    const std::vector<CloudWrites::Write> expected{
        {"player.rewarddate", Local(2024, 3, 15, 10, 30).ToPacked(), false}, {"player.logindays", 1, false}};
    EXPECT_EQ(cloud.writes, expected);
    // The date travels as a packed integer and must unpack to the same local time.
    EXPECT_EQ(DateTime::FromPacked(cloud.writes[0].value), Local(2024, 3, 15, 10, 30));

    cloud.writes.clear();
    EXPECT_EQ(daily.GetReward(), 0);  // refused: nothing recorded
    EXPECT_TRUE(cloud.writes.empty());
}

TEST(DailyLoginReward, HugeRemoteBaseSaturatesInsteadOfWrapping) {
    WallClock clock;
    FirebaseConfig config;
    config.DailyReward = 2'000'000'000;
    DailyLoginRewardManager daily;
    daily.SetFirebaseConfig(&config);
    // Three counted days select the factor 1.6, and 2,000,000,000 * 1.6 = 3,200,000,000 exceeds
    // the 32-bit maximum of 2,147,483,647.
    daily.SetLoginDays(3);
    EXPECT_EQ(daily.CalcReward(), std::numeric_limits<int32_t>::max());
}

TEST(DailyLoginReward, ClearReturnsToNeverClaimed) {
    WallClock clock;
    DailyLoginRewardManager daily;
    daily.GetReward();
    daily.Clear();
    EXPECT_TRUE(daily.RewardDate().IsZero());
    EXPECT_EQ(daily.LoginDays(), 0);
    // The clock has not moved since the claim, so this holds only because the stored date is gone.
    EXPECT_TRUE(daily.CanGetReward());
}

// ---- rating prompt ----

struct RatingCase {
    int refusals;
    int32_t gameCount;
    bool shown;
};

class RatingThreshold : public ::testing::TestWithParam<RatingCase> {};

// The threshold is 10^(refusals + 1) and is inclusive: no refusal gives 10, one gives 100, two
// give 1000.
TEST_P(RatingThreshold, PromptComesAtTenToThePowerOfRefusalsPlusOne) {
    RatingManager rating;
    for (int i = 0; i < GetParam().refusals; ++i) rating.Refused();
    EXPECT_EQ(rating.CheckShowRatingWindow(GetParam().gameCount), GetParam().shown);
}

// Eight refusals give 1,000,000,000, the last power of ten that fits 32 bits. Nine would need
// 10,000,000,000, so the threshold is held at the maximum, and a count one below it must not
// prompt.
INSTANTIATE_TEST_SUITE_P(Counts, RatingThreshold,
                         ::testing::Values(RatingCase{0, 9, false}, RatingCase{0, 10, true},
                                           RatingCase{1, 99, false}, RatingCase{1, 100, true},
                                           RatingCase{2, 999, false}, RatingCase{2, 1000, true},
                                           RatingCase{8, 999'999'999, false},
                                           RatingCase{8, 1'000'000'000, true},
                                           // beyond 32 bits the threshold stays at the largest integer
                                           RatingCase{9, std::numeric_limits<int32_t>::max() - 1, false},
                                           RatingCase{20, std::numeric_limits<int32_t>::max() - 1, false}));

TEST(RatingPrompt, AgreementEndsThePromptForGoodAndIsMirrored) {
    CloudWrites cloud;
    RatingManager rating;
    rating.SetCloudWriter(cloud.Writer());
    rating.Rating();
    EXPECT_TRUE(rating.IsRating());
    // With no refusals the threshold is 10, so all of these counts except 0 would prompt if the
    // agreement were ignored.
    for (int32_t count : {0, 10, 100, std::numeric_limits<int32_t>::max()})
        EXPECT_FALSE(rating.CheckShowRatingWindow(count));
    EXPECT_EQ(cloud.writes, (std::vector<CloudWrites::Write>{{"player.rating", 1, true}}));
}

TEST(RatingPrompt, EachRefusalIsCountedAndMirrored) {
    CloudWrites cloud;
    RatingManager rating;
    rating.SetCloudWriter(cloud.Writer());
    rating.Refused();
    rating.Refused();
    // Each write carries the running total, not an increment, so the latest one alone is enough to
    // restore the count.
    EXPECT_EQ(rating.RefuseCount(), 2);
    EXPECT_EQ(cloud.writes, (std::vector<CloudWrites::Write>{{"player.refusecount", 1, false},
                                                             {"player.refusecount", 2, false}}));
}

TEST(RatingPrompt, StoredValuesAndClear) {
    RatingManager rating;
    rating.SetRefuseCount(1);
    EXPECT_FALSE(rating.CheckShowRatingWindow(99));
    rating.SetRating(true);
    // 1000 is well past the threshold of 100 for one refusal, so only the rating flag holds the
    // prompt back.
    EXPECT_FALSE(rating.CheckShowRatingWindow(1000));
    rating.Clear();
    EXPECT_FALSE(rating.IsRating());
    EXPECT_EQ(rating.RefuseCount(), 0);
    // A count of 10 prompts only if Clear reset both values: a leftover refusal would raise the
    // threshold to 100.
    EXPECT_TRUE(rating.CheckShowRatingWindow(10));
}

}  // namespace
