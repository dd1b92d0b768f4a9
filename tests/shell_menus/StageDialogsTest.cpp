// The shared dialogs linked into the stage screen's front canvas.

#include "ScreenFixture.h"
#include "engine/ui/Text.h"
#include "shell/stagescreen/GameStageUiCanvas.h"
#include "shell/windows/LanguageWindow.h"
#include "shell/windows/OptionWindow.h"
#include "shell/windows/RatingWindow.h"
#include "shell/windows/RewardWindow.h"
#include "shell/windows/ShopItemGroup.h"
#include "shell/windows/StageDialogs.h"

namespace {

// Builds the shared dialogs on one canvas, then drives them only through the callbacks in the
// canvas's windows_ links and checks the effect on the dialogs themselves. A link left unbound, or
// bound to another dialog, shows up here even when the dialog works on its own.
class StageDialogsTest : public ScreenFixture {};

TEST_F(StageDialogsTest, TheFrontCanvasLinksOpenAndCloseTheSharedDialogs) {
    auto* ui = canvasObj->AddComponent<GameStageUiCanvas>();
    StageDialogs d = BuildStageDialogs(*canvasObj, *ui);
    StageWindowLinks& links = ui->windows_;
    links.optionWindowShowHide(true);
    EXPECT_TRUE(d.optionWindow->IsActive());
    links.languageWindowSetTranslatorManager();
    EXPECT_EQ(d.languageWindow->uiTranslatorManager_, ui);
    links.shopItemGroupShowHide(true);
    // Showing alone does not have to fill the list; it is compared with the item table only after
    // this call.
    links.shopItemGroupInit();
    EXPECT_TRUE(d.shopItemGroup->IsActive());
    EXPECT_EQ(static_cast<int>(d.shopItemGroup->shopItemList_.size()), tables.ItemTbl().Count());
    links.ratingWindowShowHide(true);
    EXPECT_TRUE(d.ratingWindow->IsActive());
    // Registration is what fills rewardHandler. The ASSERT ends the test if it is still empty,
    // because the next line calls it.
    links.registerRewardHandler();
    ASSERT_TRUE(rewardHandler);
    rewardHandler(RewardWindow::RewardType::Ads, 50);
    EXPECT_TRUE(d.rewardWindow->IsActive());
    EXPECT_EQ(d.rewardWindow->name_->text, "50");
}

}  // namespace
