/*
 * Checks how viewing credits are spent, return with wall-clock time and are mirrored to the cloud,
 * and how the remaining wait is written as text. The state is a count of up to three and the start
 * of the running period; a zero start means that no period runs. Each ten minutes that have passed
 * give one credit and move the start on by ten minutes, so partial progress is kept until the
 * count is full. Periods are settled on demand from the clock, so the tests need no frames, only a
 * clock they move themselves.
 */
#include "rewards/RewardVideoAdsManager.h"

#include <gtest/gtest.h>

#include "WallClock.h"
#include "rewards/RewardVideoAdsButton.h"

using engine::DateTime;
using engine::TimeSpan;
using rewards_test::CloudWrites;
using rewards_test::WallClock;

namespace {

TimeSpan Minutes(double m) {
    return TimeSpan::FromMinutes(m);
}

// Records what the manager sends to the cloud, so a test can check both the local state and the
// exact writes. State comes either from viewings or from Stored, which passes the packed time that
// a saved record holds.
class RewardVideoCredits : public ::testing::Test {
  protected:
    WallClock clock_;
    CloudWrites cloud_;
    RewardVideoAdsManager videoAds_;

    void SetUp() override { videoAds_.SetCloudWriter(cloud_.Writer()); }
    // The state as the player record stores it, with the clock started `ago` before now.
    void Stored(int count, TimeSpan ago) { videoAds_.Init(count, (clock_.Now() - ago).ToPacked()); }
};

TEST_F(RewardVideoCredits, FullAllowanceAtFirstInstallation) {
    EXPECT_EQ(videoAds_.AccumulateAdsCount(), 3);
    EXPECT_TRUE(videoAds_.StartAdsRegenTime().IsZero());
    EXPECT_TRUE(videoAds_.IsVideoAdsTime());
    EXPECT_TRUE(cloud_.writes.empty());
}

TEST_F(RewardVideoCredits, ViewingStartsTheClockAndTheCreditComesBackAfterTenMinutesAndASecond) {
    // Read before the viewing, because the period must start at the moment of the viewing.
    const DateTime start = clock_.Now();
    videoAds_.ShowVideoAds();
    EXPECT_EQ(videoAds_.AccumulateAdsCount(), 2);
    EXPECT_EQ(videoAds_.StartAdsRegenTime(), start);
    // A viewing writes the count first and the start second, as a pair; the comparison depends on
    // that order.
    EXPECT_EQ(cloud_.writes,
              (std::vector<CloudWrites::Write>{{"player.adscount", 2, false},
                                               {"player.adsregentime", start.ToPacked(), false}}));

    clock_.Advance(Minutes(10));
    videoAds_.CheckVideoRegenTime(true);
    EXPECT_EQ(videoAds_.AccumulateAdsCount(), 2);  // exactly ten minutes is not yet past

    // At 10:01 the third credit returns. The allowance is then full, so the start is reset to zero
    // instead of opening another period.
    clock_.AdvanceSeconds(1);
    videoAds_.CheckVideoRegenTime(true);
    EXPECT_EQ(videoAds_.AccumulateAdsCount(), 3);
    EXPECT_TRUE(videoAds_.StartAdsRegenTime().IsZero());
}

TEST_F(RewardVideoCredits, SecondViewingWhileTheClockRunsMirrorsTheLowerCount) {
    videoAds_.ShowVideoAds();
    const DateTime start = videoAds_.StartAdsRegenTime();
    clock_.Advance(Minutes(3));
    // Drops the writes of the first viewing, so that the comparison below sees those of the second
    // alone.
    cloud_.writes.clear();
    videoAds_.ShowVideoAds();
    EXPECT_EQ(videoAds_.AccumulateAdsCount(), 1);
    EXPECT_EQ(videoAds_.StartAdsRegenTime(), start);  // the running period goes on
    EXPECT_EQ(cloud_.writes,
              (std::vector<CloudWrites::Write>{{"player.adscount", 1, false},
                                               {"player.adsregentime", start.ToPacked(), false}}));
}

TEST_F(RewardVideoCredits, TwentyFiveMinutesFromEmptyGiveTwoAndKeepFiveMinutesOfProgress) {
    // 25 minutes hold two whole periods. The count goes from 0 to 2 and the start moves on by 20
    // minutes, leaving five minutes already counted towards the third credit.
    Stored(0, Minutes(25));
    const DateTime oldStart = clock_.Now() - Minutes(25);
    EXPECT_EQ(videoAds_.AccumulateAdsCount(), 2);
    EXPECT_EQ(videoAds_.StartAdsRegenTime(), oldStart + Minutes(20));
    EXPECT_TRUE(cloud_.writes.empty());  // reading the stored values mirrors nothing
}

TEST_F(RewardVideoCredits, ThirtyFiveMinutesFromTwoStopAtTheMaximum) {
    // Three periods have passed but one credit is missing. The other two are dropped, not saved up
    // for later viewings.
    Stored(2, Minutes(35));
    EXPECT_EQ(videoAds_.AccumulateAdsCount(), 3);
    EXPECT_TRUE(videoAds_.StartAdsRegenTime().IsZero());
}

TEST_F(RewardVideoCredits, NegativeStoredCountBecomesZeroWithTheClockStartedNow) {
    // A count below zero is raised to zero and a full period begins now, so no credit is due at
    // once. The correction is mirrored because the check is called with true.
    videoAds_.SetAccumulateAdsCount(-1);
    videoAds_.CheckVideoRegenTime(true);
    EXPECT_EQ(videoAds_.AccumulateAdsCount(), 0);
    EXPECT_EQ(videoAds_.StartAdsRegenTime(), clock_.Now());
    EXPECT_FALSE(videoAds_.IsVideoAdsTime());
    EXPECT_EQ(cloud_.writes,
              (std::vector<CloudWrites::Write>{{"player.adscount", 0, false},
                                               {"player.adsregentime", clock_.Now().ToPacked(), false}}));
}

TEST_F(RewardVideoCredits, CreditsWithoutCloudFlagWriteNothing) {
    // Twelve minutes contain one whole period, so the count becomes 1. Neither restoring the state
    // nor a check called with false reaches the cloud writer.
    Stored(0, Minutes(12));
    videoAds_.CheckVideoRegenTime(false);
    EXPECT_EQ(videoAds_.AccumulateAdsCount(), 1);
    EXPECT_TRUE(cloud_.writes.empty());
}

TEST_F(RewardVideoCredits, ClockSetBackBeforeTheStartCreditsNothing) {
    // Subtracting a negative span puts the start in the future, so the elapsed time is below zero.
    // The count must not drop, and with nothing changed even a check with true writes nothing.
    Stored(1, Minutes(-30));  // the start lies half an hour ahead
    videoAds_.CheckVideoRegenTime(true);
    EXPECT_EQ(videoAds_.AccumulateAdsCount(), 1);
    EXPECT_TRUE(cloud_.writes.empty());
}

TEST_F(RewardVideoCredits, EmptiedThroughViewingsThenRefilledOnePerPeriod) {
    for (int i = 0; i < 3; ++i) videoAds_.ShowVideoAds();
    EXPECT_FALSE(videoAds_.IsVideoAdsTime());
    const DateTime start = videoAds_.StartAdsRegenTime();
    clock_.Advance(Minutes(10) + TimeSpan::FromSeconds(1));
    // Asking whether a video may be viewed settles the passed period by itself, with no separate
    // check before it. The start moves by exactly ten minutes, so the extra second counts towards
    // the next credit.
    EXPECT_TRUE(videoAds_.IsVideoAdsTime());
    EXPECT_EQ(videoAds_.AccumulateAdsCount(), 1);
    EXPECT_EQ(videoAds_.StartAdsRegenTime(), start + Minutes(10));
}

TEST_F(RewardVideoCredits, ClearReturnsToTheFullAllowance) {
    Stored(0, Minutes(3));
    videoAds_.Clear();
    EXPECT_EQ(videoAds_.AccumulateAdsCount(), 3);
    EXPECT_TRUE(videoAds_.StartAdsRegenTime().IsZero());
}

// ---- the countdown on the button ----

struct Countdown {
    double secondsLeft;
    const char* text;
};

class CountdownText : public ::testing::TestWithParam<Countdown> {};

TEST_P(CountdownText, MinutesAndSecondsLeftTwoDigitsEach) {
    WallClock clock;
    RewardVideoAdsManager videoAds;
    videoAds.SetStartAdsRegenTime(clock.Now());
    // Turns the wanted remainder into a moment: the period starts at the clock's time and ends ten
    // minutes later, so stepping back from the end leaves exactly secondsLeft.
    const DateTime now = clock.Now() + Minutes(10) - TimeSpan::FromSeconds(GetParam().secondsLeft);
    EXPECT_EQ(RewardVideoAdsButton::CountdownText(videoAds, now), GetParam().text);
}

// Fractions are cut off, not rounded: 245.5 s is 4 minutes and 5 seconds, and 0.9 s already reads
// 00:00. 545 s is 9 × 60 + 5, which needs a leading zero in both places.
INSTANTIATE_TEST_SUITE_P(Left, CountdownText,
                         ::testing::Values(Countdown{245.5, "04:05"}, Countdown{0.9, "00:00"},
                                           Countdown{600.0, "10:00"}, Countdown{59.0, "00:59"},
                                           Countdown{545.0, "09:05"}));

}  // namespace
