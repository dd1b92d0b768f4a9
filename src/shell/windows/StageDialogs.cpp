/*
 * Builds the stage screen's shared dialogs and fills the front canvas's window links with
 * callbacks to them. Later calls run from the canvas through a link to a window, and for Ready
 * back from the item selection to the canvas. Each callback holds an engine::Ref and looks its
 * target up when called, so one that outlives its window or canvas does nothing instead of using a
 * dead pointer.
 */
#include "shell/windows/StageDialogs.h"

#include "engine/core/Object.h"
#include "shell/stagescreen/GameStageUiCanvas.h"
#include "shell/windows/LanguageWindow.h"
#include "shell/windows/MenuRoots.h"
#include "shell/windows/OptionWindow.h"
#include "shell/windows/RatingWindow.h"
#include "shell/windows/RewardWindow.h"
#include "shell/windows/ShopItemGroup.h"
#include "shell/windows/WindowBuilders.h"

namespace {

// A link that shows or hides a window while it lives.
template <class W>
std::function<void(bool)> ShowHide(W* window) {
    engine::Ref<W> w(window);
    return [w](bool show) {
        if (W* win = w.Get()) win->WindowShowHide(show);
    };
}

}  // namespace

StageDialogs BuildStageDialogs(engine::GameObject& canvas, GameStageUiCanvas& ui, GoldButton* gold) {
    StageDialogs d;
    engine::Ref<GameStageUiCanvas> front(&ui);
    d.shopItemGroup = BuildShopItemGroup(canvas, [front] {
        if (GameStageUiCanvas* c = front.Get()) c->OnReadyButtonClick();
    });
    d.optionWindow = BuildOptionWindow(canvas);
    d.languageWindow = BuildLanguageWindow(canvas);
    // Set afterwards because the option window is built first, when there is no language window to
    // pass yet.
    d.optionWindow->languageWindow_ = d.languageWindow;
    d.ratingWindow = BuildRatingWindow(canvas);
    d.rewardWindow = BuildRewardWindow(canvas, gold);

    StageWindowLinks& links = ui.windows_;
    links.shopItemGroupShowHide = ShowHide(d.shopItemGroup);
    engine::Ref<ShopItemGroup> shop(d.shopItemGroup);
    links.shopItemGroupInit = [shop] {
        if (ShopItemGroup* s = shop.Get()) s->Init();
    };
    links.optionWindowShowHide = ShowHide(d.optionWindow);
    links.languageWindowShowHide = ShowHide(d.languageWindow);
    links.ratingWindowShowHide = ShowHide(d.ratingWindow);
    links.rewardWindowShowHide = ShowHide(d.rewardWindow);
    engine::Ref<RewardWindow> reward(d.rewardWindow);
    // The root's setter is looked up when the link is called, not while building, so it may be set
    // later.
    links.registerRewardHandler = [reward] {
        RewardWindow* r = reward.Get();
        if (r && Roots().setRewardHandler) Roots().setRewardHandler(r->Handler());
    };
    engine::Ref<LanguageWindow> language(d.languageWindow);
    // Hands the front canvas to the language window as its translator manager.
    links.languageWindowSetTranslatorManager = [language, front] {
        LanguageWindow* l = language.Get();
        if (l) l->uiTranslatorManager_ = front.Get();
    };
    return d;
}
