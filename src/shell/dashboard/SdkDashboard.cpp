/*
 * Turns presses on the service dashboard into calls on the game service, the store pages and the
 * cloud hooks of Roots(). A cloud request registers LoadSave's handlers, shows the wait animation
 * and only then goes out; the answer comes back through those handlers, which hide the wait and
 * write the outcome into the saved-time line. A successful load goes on to the main menu scene
 * instead, and its notice waits in a static string until the next dashboard is enabled. Enabling
 * registers the handlers and disabling clears them.
 */
#include "shell/dashboard/SdkDashboard.h"

#include "data/UiTranslator.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kestrel/api/GameCenter.h"
#include "kestrel/api/PromotionTool.h"
#include "progress/GameSetting.h"
#include "progress/LoadSave.h"
#include "shell/dashboard/CloudWaitPanel.h"
#include "shell/dashboard/GameServiceWindows.h"
#include "shell/windows/MenuRoots.h"

// Each handler holds an engine::Ref and looks the dashboard up when it runs, so an answer that
// outlives the dashboard does nothing. Without a wait animation nothing is registered, and
// OnDisable tests the same pointer before it clears.
void SdkDashboard::RegisterCloudHandlers() {
    LoadSave* ls = Roots().loadSave;
    if (!ls || !cloudWaitAni_) return;
    engine::Ref<SdkDashboard> self(this);
    // LoadSave forgets a completion once it has called it: the dashboard registers again first, so
    // the next request from the same open dashboard completes too.
    ls->SetLoadCompleteHandler([self] {
        SdkDashboard* d = self.Get();
        if (!d) return;
        d->RegisterCloudHandlers();
        d->OnCompleteCloudLoad();
    });
    ls->SetSaveCompleteHandler([self] {
        SdkDashboard* d = self.Get();
        if (!d) return;
        d->RegisterCloudHandlers();
        d->OnCompleteCloudSave();
    });
    // This one does not register again by itself; the next cloud key press does that for all three
    // handlers before it sends its request.
    ls->SetFailHandler([self](CloudRequest request, CloudFailure why) {
        if (SdkDashboard* d = self.Get()) d->OnCloudRequestFailed(request, why);
    });
}

namespace {

// Kept over the scene change a finished cloud load makes: the next menu's dashboard shows it.
std::string& NoticeAfterReload() {
    static std::string notice;
    return notice;
}

}  // namespace

void SdkDashboard::OnEnable() {
    if (cloudWaitAni_) {
        cloudWaitAni_->gameObject().SetActive(false);
        RegisterCloudHandlers();
    }
    if (savedTime_) {
        const GameSetting* setting = Roots().gameSetting;
        // A packed time of 0 stands for no save so far and leaves the line empty.
        if (!setting || setting->savedTime_ == 0) {
            savedTime_->text.clear();
        } else {
            savedTime_->text =
                SavedTimeLabel(engine::DateTime::FromPacked(setting->savedTime_).ToLocalTime());
        }
    }
    UpdateServiceButtons();
    // The text is cleared as soon as it is shown, so enabling the dashboard again does not repeat
    // it.
    if (!NoticeAfterReload().empty()) {
        Notify(NoticeAfterReload());
        NoticeAfterReload().clear();
    }
}

void SdkDashboard::OnDisable() {
    if (!cloudWaitAni_) return;
    if (LoadSave* ls = Roots().loadSave) {
        ls->SetLoadCompleteHandler({});
        ls->SetSaveCompleteHandler({});
        ls->SetFailHandler({});
    }
    HideCloudWaitAni();
}

void SdkDashboard::Update() {
    UpdateServiceButtons();
}

bool SdkDashboard::GameServiceActive() {
    return Quillon::Kestrel::Api::GameCenter::Instance().IsActive();
}

void SdkDashboard::UpdateServiceButtons() {
    const bool active = GameServiceActive();
    for (engine::Button* b : gameServiceButtons_) {
        // Update comes through here every frame, so a button is touched only when its state really
        // differs.
        if (b && b->interactable() != active) b->SetInteractable(active);
    }
}

void SdkDashboard::OnRankingButtonClick() {
    if (!GameServiceActive()) return;
    Quillon::Kestrel::Api::GameCenter::Instance().ShowAllLeaderboards();
}

void SdkDashboard::OnAchievementButtonClick() {
    if (!GameServiceActive()) return;
    Quillon::Kestrel::Api::GameCenter::Instance().ShowAchievements();
}

void SdkDashboard::Notify(const std::string& text) {
    // The toast goes on the bar's parent, which is the canvas itself; a bar without a parent shows
    // no notice.
    engine::GameObject* canvas = gameObject().parent();
    if (canvas && !text.empty()) ShowNoticeToast(*canvas, text);
}

void SdkDashboard::OnMoreGamesButtonClick() {
    // The page opens outside the game (a browser, the store): the menu says that it is on its way.
    Notify(UiTranslator::GetString("dashboard.opening.more", 0));
    if (auto* promotion = Quillon::Kestrel::Api::PromotionTool::Instance())
        promotion->OpenStoreDeveloperPage();
}

void SdkDashboard::OnRatingButtonClick() {
    Notify(UiTranslator::GetString("dashboard.opening.rate", 0));
    if (auto* promotion = Quillon::Kestrel::Api::PromotionTool::Instance()) promotion->OpenStoreAppPage(true);
}

void SdkDashboard::OnCloudLoadKey() {
    if (!GameServiceActive()) return;
    const double now = engine::Time::RealTime();
    // A first press at 10.0 s arms the key until 16.0 s. A press at 15.9 s loads, while one at
    // 16.5 s only asks again and arms until 22.5 s. Disarming before the load makes a third press
    // ask again.
    if (loadArmedUntil_ >= now) {
        loadArmedUntil_ = -1.0;
        OnCloudLoadButtonClick();
        return;
    }
    loadArmedUntil_ = now + kLoadConfirm_sec;
    if (savedTime_) savedTime_->text = UiTranslator::GetString("cloud.load.confirm", 0);
}

void SdkDashboard::OnCloudLoadButtonClick() {
    // Without a game service nothing would ever answer: no wait animation, no request.
    if (!GameServiceActive()) return;
    // LoadSave forgets a handler once it has called it: a second request from the same open
    // dashboard must still end its wait animation.
    RegisterCloudHandlers();
    ShowCloudWaitAni();
    if (cloudWaitPanel_ && cloudWaitAni_) cloudWaitPanel_->ShowWaitWindow(false);
    // The request goes last: an answer given during this very call already finds its handlers and
    // a wait animation to hide.
    if (Roots().loadFromCloud) Roots().loadFromCloud();
}

namespace {

// An empty string means no error, also when the hook is not set; the completion methods take it as
// success.
std::string CloudError() {
    return Roots().lastCloudError ? Roots().lastCloudError() : std::string();
}

// Fills the first "{0}" only, and a pattern without one comes back unchanged: "Failed: {0}" with
// "disk full" gives "Failed: disk full".
std::string Filled(const std::string& pattern, const std::string& value) {
    std::string text = pattern;
    const size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace

void SdkDashboard::OnCompleteCloudLoad() {
    HideCloudWaitAni();
    // A failed load changed nothing: the dashboard stays and says what failed.
    if (const std::string error = CloudError(); !error.empty()) {
        if (savedTime_) savedTime_->text = Filled(UiTranslator::GetString("cloud.loadfailed.why", 0), error);
        return;
    }
    // Stored before the scene change, because this dashboard goes away with its scene.
    NoticeAfterReload() = UiTranslator::GetString("cloud.loaded", 0);
    if (!Roots().changeScene) return;
    const SceneType current = Roots().currentScene ? Roots().currentScene() : SceneType::MainMenu;
    Roots().changeScene(current, SceneType::MainMenu);
}

void SdkDashboard::OnCloudSaveButtonClick() {
    if (!GameServiceActive()) return;
    RegisterCloudHandlers();
    ShowCloudWaitAni();
    if (cloudWaitPanel_ && cloudWaitAni_) cloudWaitPanel_->ShowWaitWindow(true);
    if (Roots().saveToCloud) Roots().saveToCloud();
}

void SdkDashboard::OnCompleteCloudSave() {
    HideCloudWaitAni();
    if (const std::string error = CloudError(); !error.empty()) {
        if (savedTime_) savedTime_->text = Filled(UiTranslator::GetString("cloud.savefailed.why", 0), error);
        return;
    }
    // One reading of the clock serves both the label and the stored setting, so the two cannot
    // differ by a second.
    const engine::DateTime now = engine::DateTime::Now();
    if (savedTime_) savedTime_->text = SavedTimeLabel(now);
    if (GameSetting* setting = Roots().gameSetting) setting->savedTime_ = now.ToPacked();
}

void SdkDashboard::OnCloudRequestFailed(CloudRequest request, CloudFailure /*why*/) {
    HideCloudWaitAni();
    if (!savedTime_) return;
    // The service's own reason when it gave one (a refused save), else the plain line (no answer).
    const bool save = request == CloudRequest::Save;
    if (const std::string error = CloudError(); !error.empty()) {
        savedTime_->text =
            Filled(UiTranslator::GetString(save ? "cloud.savefailed.why" : "cloud.loadfailed.why", 0), error);
    } else {
        savedTime_->text = UiTranslator::GetString(save ? "cloud.savefailed" : "cloud.loadfailed", 0);
    }
}

void SdkDashboard::ShowCloudWaitAni() {
    // Returning when the wait is already up keeps a running animation from starting over.
    if (!cloudWaitAni_ || cloudWaitAni_->gameObject().activeSelf()) return;
    cloudWaitAni_->gameObject().SetActive(true);
    // Plays whichever state was added first, so the state's name is free to change where the
    // animator is built.
    if (!cloudWaitAni_->States().empty()) cloudWaitAni_->Play(cloudWaitAni_->States().front().name);
}

void SdkDashboard::HideCloudWaitAni() {
    if (!cloudWaitAni_ || !cloudWaitAni_->gameObject().activeSelf()) return;
    cloudWaitAni_->Stop();
    cloudWaitAni_->gameObject().SetActive(false);
}

// The label carries no am or pm mark: a quarter past three reads 03:15:00 by day and by night.
std::string SdkDashboard::SavedTimeLabel(engine::DateTime localTime) {
    return UiTranslator::GetString("cloud.savedate", 0) + ": " + localTime.ToString("yy/MM/dd hh:mm:ss");
}
