// A bucket's stack and its exchange with the mover: the re-alignment steps, the edges of the
// stack, and rings keeping their gold flag on the way.

#include "StageFixture.h"

namespace {

// Passes rings between buckets and the mover on a stage in play. Fill stacks type ids from the
// bottom up; GetFromBottom takes the lowest ring out at once and starts lowering the rest, Push
// hands it to the mover, and Pop gives it back for AddToBottom. The rings stay the same objects on
// the way, so their flags travel with them. Slot i rests at 0.2 + 0.4 x i, and the tests step
// frames to let a re-alignment end.
TEST_F(StageTest, PushingUpIntoAnEmptyBucketRisesFromBelowInThreeSteps) {
    StartPlay();
    Fill(1, {4});
    Torus* ring = B(1)->GetFromBottom();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(B(1)->Count(), 0) << "the last ring leaves at once";
    EXPECT_FALSE(B(1)->IsAligning) << "no step runs for an empty stack";
    ASSERT_TRUE(stage->mover_->Push(ring));

    Bucket* b = B(0);
    Torus* top = stage->mover_->Pop();
    ASSERT_EQ(top, ring);
    ASSERT_TRUE(b->AddToBottom(top));
    EXPECT_TRUE(b->IsAligning);
    const float step = 0.4f / 3.0f;
    EXPECT_NEAR(top->PosY(), -0.2f + step, 1e-6f) << "one slot below, then the first step at once";
    EXPECT_EQ(top->gameObject().parent(), &b->gameObject());
    std::vector<float> heights{top->PosY()};
    while (b->IsAligning) {
        Frame();
        // A step need not fall on every frame, so an unchanged height is skipped. The frame that
        // ends the alignment is left out too: its exact 0.2 could otherwise count as a fourth
        // height if rounding had left the third step slightly off.
        if (b->IsAligning && top->PosY() != heights.back()) heights.push_back(top->PosY());
    }
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_NEAR(heights[1], -0.2f + 2 * step, 1e-6f);
    EXPECT_NEAR(heights[2], -0.2f + 3 * step, 1e-6f);
    EXPECT_EQ(top->PosY(), 0.2f);
}

TEST_F(StageTest, PullingDownLowersTheRingsAboveInThreeSteps) {
    StartPlay();
    Fill(0, {1, 2, 3});
    Torus* second = B(0)->torusList()[1];
    Torus* bottom = B(0)->GetFromBottom();
    EXPECT_EQ(bottom->TypeId(), 1);
    EXPECT_EQ(B(0)->Count(), 2);
    EXPECT_TRUE(B(0)->IsAligning);
    // The first step is taken inside GetFromBottom: slot 1 at 0.6 less a third of 0.4 is about
    // 0.467.
    EXPECT_NEAR(second->PosY(), 0.6f - 0.4f / 3.0f, 1e-6f);
    Frames(8);
    EXPECT_FALSE(B(0)->IsAligning);
    EXPECT_EQ(second->PosY(), 0.2f);
    EXPECT_EQ(B(0)->torusList()[1]->PosY(), 0.6f);
}

TEST_F(StageTest, TypeIdsOutsideTheStackAreMinusOne) {
    StartPlay();
    Fill(0, {3, 5});
    EXPECT_EQ(B(0)->GetTorusTypeId(-1), -1);
    EXPECT_EQ(B(0)->GetTorusTypeId(2), -1);
    EXPECT_EQ(B(0)->GetTorusTypeId(0), 3);
    EXPECT_EQ(B(0)->GetTorusTypeId(1), 5);
    // With two rings, index 2 is one past the top and is refused like -1.
    EXPECT_FALSE(B(0)->RemoveAt(2));
    EXPECT_FALSE(B(0)->RemoveAt(-1));
}

TEST_F(StageTest, AGoldRingKeepsItsFlagInTheMoverAndBack) {
    StartPlay();
    Fill(0, {2});
    B(0)->torusList().front()->SetIsGold(true);
    Torus* ring = B(0)->GetFromBottom();
    ASSERT_TRUE(stage->mover_->Push(ring));
    EXPECT_TRUE(stage->mover_->torusStack().back()->IsGold());
    Frames(8);
    ASSERT_TRUE(B(1)->AddToBottom(stage->mover_->Pop()));
    Frames(8);
    EXPECT_TRUE(B(1)->torusList().front()->IsGold());
    EXPECT_TRUE(B(1)->torusList().front()->goldFx->activeSelf());
}

TEST_F(StageTest, TheMoverIsLastInFirstOutAndStacksFromItsBase) {
    StartPlay();
    Mover* m = stage->mover_;
    std::vector<Torus*> rings;
    Fill(0, {1, 2, 3});
    for (int i = 0; i < 3; ++i) {
        Torus* t = B(0)->GetFromBottom();
        ASSERT_TRUE(m->Push(t));
        EXPECT_NEAR(t->PosY(), 0.2f + 0.4f * static_cast<float>(i), 1e-6f);
        EXPECT_EQ(t->PosZ(), -2.0f);
        rings.push_back(t);
        // Lets the bucket finish lowering its remaining rings before the next one is pulled.
        Frames(8);
    }
    EXPECT_EQ(m->Pop(), rings[2]);
    EXPECT_EQ(m->Pop(), rings[1]);
    EXPECT_EQ(m->Pop(), rings[0]);
    EXPECT_EQ(m->Pop(), nullptr);
    EXPECT_NEAR(m->GetTorusPosY(5), 2.2f, 1e-6f) << "a full default mover ends just below the buckets";
}

TEST_F(StageTest, RemovingTheBoardTakesEveryRing) {
    StartPlay();
    Fill(0, {1, 2});
    Fill(1, {3});
    ASSERT_TRUE(stage->mover_->Push(B(1)->GetFromBottom()));
    Frames(40);  // rings are falling now
    // Bucket 2 was left unfilled, so its ring comes from the stage itself; this makes sure one is
    // in mid-fall when the board goes.
    ASSERT_NE(B(2)->movingTorus(), nullptr);
    stage->DestroyObjects();
    EXPECT_TRUE(stage->bucketList().empty());
    EXPECT_EQ(stage->mover_->Count(), 0);
    Frame();
    int rings = 0;
    for (Torus* t : engine::FindObjectsOfType<Torus>(true)) rings += t ? 1 : 0;
    EXPECT_EQ(rings, 0) << "stacked, falling, waiting and carried rings are all gone";
}

}  // namespace
