// The items chosen before a game, as they act in play: mover size and skin, ring wait and speed,
// the preview of the next ring and special rings.

#include "StageFixture.h"

#include <algorithm>

#include "stage/GameStageResourceManager.h"
#include "stage/MoverSkin.h"
#include "stage/PassiveSkillManager.h"

namespace {

// Sets only id and type; each test then sets the one effect it needs. The id comes from the type,
// so two items of the same type share it.
ItemData Item(ItemType type) {
    ItemData d;
    d.itemId_ = static_cast<int>(type);
    d.itemType_ = type;
    return d;
}

class ItemsTest : public StageTest {
  protected:
    void SetUp() override {
        engine::Random::Seed(9);
        host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, 3, 8, 5, 1.0f, 1.0f, 10, 0.0f, 0)});
    }
    // Frames until bucket 0 releases its first ring; returns the seconds it waited.
    float FirstWait() {
        // Call it straight after StartPlay if the result matters: a frame run in between would
        // start the measurement too late.
        Frame();  // frame 4: the waiting ring appears and its wait begins
        const float start = GameStageManager::ClockTime();
        while (!B(0)->movingTorus()) Frame();
        return GameStageManager::ClockTime() - start;
    }
};

TEST_F(ItemsTest, WithoutItems) {
    StartPlay();
    const PassiveSkillManager* p = stage->passiveSkill();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(stage->mover_->Capacity(), 6);
    ASSERT_NE(stage->mover_->skin(), nullptr);
    EXPECT_EQ(stage->mover_->skin()->name(), "MoverDefault");
    const float skinY = stage->mover_->skin()->GetComponent<MoverSkin>()->posY_;
    EXPECT_EQ(stage->mover_->skin()->transform().LocalPosition(), engine::Vector3(0.0f, skinY, 2.0f))
        << "the skin's own height, behind the rings";
    // A release is only noticed at the end of a frame, so the wait may read up to one frame long;
    // 1e-4 covers float rounding.
    EXPECT_NEAR(FirstWait(), 0.5f, 1.0f / 60.0f + 1e-4f);
    EXPECT_EQ(B(0)->movingTorus()->CalcMoveDistance(1.0f), 0.1f * B(0)->movingTorus()->SpeedFactor());
    while (!B(0)->waitingTorus()) Frame();
    EXPECT_EQ(B(0)->waitingTorus()->PosZ(), -2.0f);
}

// The slots add up whatever the item's type: 6 + 1 + 1 = 8.
TEST_F(ItemsTest, TwoExtraSlotsMakeAnEightRingMoverWithTheExtendedSkin) {
    ItemData a = Item(ItemType::MoverSkin);
    a.addMoverCapacity_ = 1;
    a.skinId_ = 3;
    ItemData b = Item(ItemType::Etc);
    b.addMoverCapacity_ = 1;
    host.items = {a, b};
    StartPlay();
    EXPECT_EQ(stage->mover_->Capacity(), 8);
    EXPECT_EQ(stage->mover_->skin()->name(), "MoverExtend");
    EXPECT_EQ(stage->passiveSkill()->skinId_, 3);
    EXPECT_NEAR(stage->mover_->GetTorusPosY(0), -0.6f, 1e-6f);
    // Slots are 0.4 apart, so the eighth is at -0.6 + 7 * 0.4 = 2.2.
    EXPECT_NEAR(stage->mover_->GetTorusPosY(7), 2.2f, 1e-6f);
}

TEST_F(ItemsTest, WaitItemsLengthenTheWaitBeforeEachFall) {
    ItemData a = Item(ItemType::WaitTime);
    a.addTorusWaitTime_ = 0.5f;
    ItemData b = Item(ItemType::WaitTime);
    b.addTorusWaitTime_ = 0.25f;
    host.items = {a, b};
    StartPlay();
    // The usual 0.5 s plus both items: 0.5 + 0.5 + 0.25 = 1.25.
    EXPECT_NEAR(FirstWait(), 1.25f, 1.0f / 60.0f + 1e-4f);
}

TEST_F(ItemsTest, SlowDownItemsAddUp) {
    ItemData a = Item(ItemType::DecSpeed);
    a.decTorusSpeed_ = 20.0f;
    ItemData b = Item(ItemType::DecSpeed);
    b.decTorusSpeed_ = 30.0f;
    host.items = {a, b};
    StartPlay();
    FirstWait();
    const Torus* ring = B(0)->movingTorus();
    const float full = 0.1f * ring->SpeedFactor();
    // The percentages are summed before they apply: 20 + 30 = 50 leaves half. Applied one after
    // the other they would leave 0.8 * 0.7 = 0.56.
    EXPECT_NEAR(ring->CalcMoveDistance(1.0f), full / 2.0f, 1e-7f) << "rings fall at half speed";
}

TEST_F(ItemsTest, ShowNextDrawsTheWaitingRingInFront) {
    ItemData a = Item(ItemType::ShowNext);
    a.showNext_ = true;
    host.items = {a};
    StartPlay();
    Frame();
    for (Bucket* b : stage->bucketList()) EXPECT_EQ(b->waitingTorus()->PosZ(), -6.0f);
    // Only runs until the release; the returned time is not used, as the wait began a frame
    // earlier.
    FirstWait();
    EXPECT_EQ(B(0)->movingTorus()->PosZ(), -2.0f) << "a falling ring is at the rings' depth";
}

// One run: whether the player holds the item, the level's percentage, and which outcome to expect.
// With both outcome flags false, only the number of rings and the look and speed of special ones
// would be checked.
struct SpecialCase {
    bool item;
    int pct;
    bool allSpecial;
    bool noneSpecial;
};
class SpecialRingTest : public ItemsTest, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialRingTest, SpecialRingsNeedTheItemAndFollowThePercentage) {
    host.table.levelGroupList_.clear();
    // Speed 5 makes rings land quickly, so that more of them appear within the 4 s.
    host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, 3, 8, 5, 5.0f, 1.0f, 10, 0.0f, GetParam().pct)});
    if (GetParam().item) {
        ItemData a = Item(ItemType::SpecialTorus);
        a.specialTorus_ = true;
        host.items = {a};
    }
    StartPlay();
    int special = 0, total = 0;
    // A ring waits for many frames, so it is remembered by address and counted once.
    std::vector<const Torus*> seen;
    while (engine::Time::GameTime() < 4.0) {
        Frame();
        for (Bucket* b : stage->bucketList()) {
            const Torus* t = b->waitingTorus();
            if (!t || std::find(seen.begin(), seen.end(), t) != seen.end()) continue;
            seen.push_back(t);
            ++total;
            // Special rings have type id 100, a fixed speed factor of 1 and an image of their own.
            if (t->TypeId() == 100) {
                ++special;
                EXPECT_EQ(t->SpeedFactor(), 1.0f);
                EXPECT_EQ(t->Image(), stage->resourceManager->specialTorus);
            }
        }
    }
    // Three buckets give three rings at the start, so more than three means that later rings were
    // drawn too.
    ASSERT_GT(total, 3);
    if (GetParam().allSpecial) {
        EXPECT_EQ(special, total);
    }
    if (GetParam().noneSpecial) {
        EXPECT_EQ(special, 0);
    }
}
// Percentages of 0 and 100 leave nothing to chance. The last case shows that even 100 gives no
// special rings without the item.
INSTANTIATE_TEST_SUITE_P(Percentages, SpecialRingTest,
                         ::testing::Values(SpecialCase{true, 100, true, false},
                                           SpecialCase{true, 0, false, true},
                                           SpecialCase{false, 100, false, true}));

TEST_F(ItemsTest, ItemsActAgainOnTheBoardAfterAContinue) {
    ItemData a = Item(ItemType::MoverSkin);
    a.addMoverCapacity_ = 2;
    host.items = {a};
    host.gold = 1000;
    StartPlay();
    // Fails the stage directly, with no bucket to overflow first.
    stage->GameOver(GameOverReason::Failure, -1);
    while (stage->State() != StageState::SS_Continue) Frame();
    // Cleared before the new board is built. A capacity kept from the first board would still be 6
    // + 2 = 8.
    host.items.clear();
    stage->OnContinueButtonClick();
    Frames(3);
    EXPECT_EQ(stage->mover_->Capacity(), 6) << "the items are read again at each board";
}

}  // namespace
