// What the stage screen shows while rows are removed: the chain banner, the level meter at a level
// advance and the row flash over the removed row.

#include "StageScreenFixture.h"

#include "engine/anim/ParticleEmitter.h"
#include "engine/ui/Slider.h"
#include "shell/stagescreen/RowFlash.h"

namespace {

// Five buckets, one point factor, ten points a ring (as the stage's own score tests).
class RowScreenTest : public StageScreenTest {
  protected:
    void SetUp() override {
        engine::Random::Seed(5);
        // Level 1 asks for 10 lines and level 2 for 20. Both keep five buckets, which FillAll
        // relies on.
        host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, 5, 8, 1, 1.0f, 1.0f, 10),
                                               MakeLevel(2, 20, 5, 8, 1, 1.2f, 2.0f, 10)});
    }
    // Every bucket gets the same stack, so each entry of the list makes one complete row: two
    // entries give a chain of two.
    void FillAll(const std::vector<int>& types) {
        for (int i = 0; i < 5; ++i) Fill(i, types);
    }
};

TEST_F(RowScreenTest, TheFirstRowOfAChainHasNoBannerTheSecondShowsDouble) {
    StartPlay();
    FillAll({0, 0});
    stage->CheckHorizontalLineThenChangeState();
    EXPECT_FALSE(BannerShown()) << "no banner for the first row of a chain";
    // The three waits add up to 1.05 s, past the first row's half second and into the second row's
    // turn, while the chain still holds the stage in SS_CheckLine.
    RunFor(0.5);
    RunFor(0.1);
    RunFor(0.45);
    EXPECT_EQ(stage->State(), StageState::SS_CheckLine);
    EXPECT_EQ(BannerText(), "DOUBLE");
}

TEST_F(RowScreenTest, ChainBannersGrowToQuater) {
    StartPlay();
    FillAll({0, 0, 0, 0, 0});
    stage->CheckHorizontalLineThenChangeState();
    std::vector<std::string> banners;
    // The check enters SS_CheckLine within the call above; if it waited for a frame, this loop
    // would end before it began.
    while (stage->State() == StageState::SS_CheckLine) {
        Frame();
        // Only a change of text is noted, since a banner stays up for many frames. Five rows
        // therefore give three entries: the first row has no banner and the fifth brings no new
        // text.
        if (BannerShown() && (banners.empty() || banners.back() != BannerText()))
            banners.push_back(BannerText());
    }
    EXPECT_EQ(banners, (std::vector<std::string>{"DOUBLE", "TRIPLE", "QUATER"}));
}

TEST_F(RowScreenTest, TheLevelMeterFollowsTheLevelAdvance) {
    StartPlay();
    // One line short of the goal of 10. The chain of two rows counts 1 and then 2 lines, so the
    // total reaches 12 and passes it.
    stage->stageData()->Lines = 9;
    FillAll({0, 0});
    stage->CheckHorizontalLineThenChangeState();
    while (stage->State() == StageState::SS_CheckLine) Frame();
    Frame();  // the first play frame checks the goal
    EXPECT_EQ(stage->stageData()->Level, 2);
    EXPECT_EQ(Bg()->levelSlider_->value(), 2.0f);
}

TEST_F(StageScreenTest, RowFlashStandsOnTheRowAndRemovesItselfWhenTheGlowDiesOut) {
    StartPlay();
    // Row 0 matches and row 1 reads 1, 2, 1, so a single row is removed and the search by name can
    // meet only its flash.
    Fill(0, {0, 1});
    Fill(1, {0, 2});
    Fill(2, {0, 1});
    stage->CheckHorizontalLineThenChangeState();
    engine::GameObject* fxObj = engine::GameObject::FindByName("FxRemoveLine");
    ASSERT_NE(fxObj, nullptr);
    auto* fx = fxObj->GetComponent<RowFlash>();
    ASSERT_NE(fx, nullptr);
    EXPECT_NEAR(fxObj->transform().Position().y, -1.3f, 1e-6f) << "the centre of row 0";
    EXPECT_EQ(fxObj->transform().Position().z, -3.0f);
    EXPECT_NEAR(fx->glowRight_->transform().LocalPosition().x, 1.26f, 1e-6f) << "Easy's board width";
    EXPECT_NEAR(fx->glowLeft_->transform().LocalPosition().x, -1.26f, 1e-6f);
    EXPECT_NEAR(fx->lightning_->transform().LocalScale().x, 0.5f, 1e-6f);
    EXPECT_TRUE(fx->glowRight_->isEmitting());
    RunFor(0.3);
    EXPECT_NE(engine::GameObject::FindByName("FxRemoveLine"), nullptr);
    // By 1.8 s the flash has destroyed itself, so fxObj and fx must not be used after this wait;
    // only a new search by name is valid.
    RunFor(1.5);
    EXPECT_EQ(engine::GameObject::FindByName("FxRemoveLine"), nullptr);
}

}  // namespace
