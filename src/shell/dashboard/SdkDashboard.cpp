#include "shell/dashboard/SdkDashboard.h"

#include "data/UiTranslator.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kestrel/api/GameCenter.h"
#include "kestrel/api/PromotionTool.h"
#include "progress/GameSetting.h"
#include "progress/LoadSave.h"
#include "shell/dashboard/CloudWaitPanel.h"
#include "shell/windows/MenuRoots.h"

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
    ls->SetFailHandler([self](CloudRequest request, CloudFailure why) {
        if (SdkDashboard* d = self.Get()) d->OnCloudRequestFailed(request, why);
    });
}

void SdkDashboard::OnEnable() {
    if (cloudWaitAni_) {
        cloudWaitAni_->gameObject().SetActive(false);
        RegisterCloudHandlers();
    }
    if (savedTime_) {
        const GameSetting* setting = Roots().gameSetting;
        if (!setting || setting->savedTime_ == 0) {
            savedTime_->text.clear();
        } else {
            savedTime_->text =
                SavedTimeLabel(engine::DateTime::FromPacked(setting->savedTime_).ToLocalTime());
        }
    }
    UpdateServiceButtons();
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

void SdkDashboard::OnMoreGamesButtonClick() {
    if (auto* promotion = Quillon::Kestrel::Api::PromotionTool::Instance())
        promotion->OpenStoreDeveloperPage();
}

void SdkDashboard::OnRatingButtonClick() {
    if (auto* promotion = Quillon::Kestrel::Api::PromotionTool::Instance()) promotion->OpenStoreAppPage(true);
}

void SdkDashboard::OnCloudLoadButtonClick() {
    // Without a game service nothing would ever answer: no wait animation, no request.
    if (!GameServiceActive()) return;
    ShowCloudWaitAni();
    if (cloudWaitPanel_ && cloudWaitAni_) cloudWaitPanel_->ShowWaitWindow(false);
    if (Roots().loadFromCloud) Roots().loadFromCloud();
}

void SdkDashboard::OnCompleteCloudLoad() {
    HideCloudWaitAni();
    if (!Roots().changeScene) return;
    const SceneType current = Roots().currentScene ? Roots().currentScene() : SceneType::MainMenu;
    Roots().changeScene(current, SceneType::MainMenu);
}

void SdkDashboard::OnCloudSaveButtonClick() {
    if (!GameServiceActive()) return;
    ShowCloudWaitAni();
    if (cloudWaitPanel_ && cloudWaitAni_) cloudWaitPanel_->ShowWaitWindow(true);
    if (Roots().saveToCloud) Roots().saveToCloud();
}

void SdkDashboard::OnCompleteCloudSave() {
    HideCloudWaitAni();
    const engine::DateTime now = engine::DateTime::Now();
    if (savedTime_) savedTime_->text = SavedTimeLabel(now);
    if (GameSetting* setting = Roots().gameSetting) setting->savedTime_ = now.ToPacked();
}

void SdkDashboard::OnCloudRequestFailed(CloudRequest request, CloudFailure /*why*/) {
    HideCloudWaitAni();
    if (savedTime_) {
        savedTime_->text = UiTranslator::GetString(
            request == CloudRequest::Save ? "cloud.savefailed" : "cloud.loadfailed", 0);
    }
}

void SdkDashboard::ShowCloudWaitAni() {
    if (!cloudWaitAni_ || cloudWaitAni_->gameObject().activeSelf()) return;
    cloudWaitAni_->gameObject().SetActive(true);
    if (!cloudWaitAni_->States().empty()) cloudWaitAni_->Play(cloudWaitAni_->States().front().name);
}

void SdkDashboard::HideCloudWaitAni() {
    if (!cloudWaitAni_ || !cloudWaitAni_->gameObject().activeSelf()) return;
    cloudWaitAni_->Stop();
    cloudWaitAni_->gameObject().SetActive(false);
}

std::string SdkDashboard::SavedTimeLabel(engine::DateTime localTime) {
    return UiTranslator::GetString("cloud.savedate", 0) + ": " + localTime.ToString("yy/MM/dd hh:mm:ss");
}
