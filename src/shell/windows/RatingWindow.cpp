#include "shell/windows/RatingWindow.h"

#include <nlohmann/json.hpp>

#include "kestrel/api/PromotionTool.h"
#include "progress/LoadSave.h"
#include "progress/Player.h"
#include "shell/windows/Frame.h"
#include "shell/windows/MenuRoots.h"

namespace {

// The answer is kept at once, not only when the application ends.
void SavePlayer() {
    // The window closes either way: a failed commit is logged by LoadSave and the answer stays
    // pending for the next one.
    if (Roots().loadSave && Roots().player)
        (void)Roots().loadSave->SavePartDataToLocalFile("player", Roots().player->ToDictionary());
}

}  // namespace

void RatingWindow::OnYesButtonClick() {
    if (Player* player = Roots().player) {
        player->ratingManager_.Rating();
        SavePlayer();
    }
    if (auto* promotion = Quillon::Kestrel::Api::PromotionTool::Instance()) promotion->OpenStoreAppPage(true);
    WindowShowHide(false);
}

void RatingWindow::OnNoButtonClick() {
    if (Player* player = Roots().player) {
        player->ratingManager_.Refused();
        SavePlayer();
    }
    WindowShowHide(false);
}

void RatingWindow::WindowShowHide(bool show) {
    ShowFrame(*this, show);
}

bool RatingWindow::IsActive() const {
    return FrameShown(*this);
}
