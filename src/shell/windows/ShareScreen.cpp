#include "shell/windows/ShareScreen.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "data/UiTranslator.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Text.h"
#include "kestrel/api/PromotionTool.h"
#include "progress/QuestManager.h"
#include "rewards/FirebaseConfig.h"
#include "shell/stagescreen/StageNumberFormat.h"
#include "shell/windows/ClickSound.h"

QuestManager* ShareScreen::GetQuestManager() const {
    return questManager_;
}

const FirebaseConfig* ShareScreen::GetFirebaseConfig() const {
    return firebaseConfig_;
}

const char* ShareScreen::DifficultyKey(LevelDifficulty diff) {
    switch (diff) {
        case LevelDifficulty::Easy: return "ui.mainmenu.easy";
        case LevelDifficulty::Normal: return "ui.mainmenu.normal";
        case LevelDifficulty::Hard: return "ui.mainmenu.hard";
        default: return "";
    }
}

void ShareScreen::Init(LevelDifficulty diff, int score) {
    if (lvDiff_) lvDiff_->text = UiTranslator::GetString(DifficultyKey(diff), 0);
    const QuestManager* quests = GetQuestManager();
    int best = 0;
    if (quests) {
        switch (diff) {
            case LevelDifficulty::Easy: best = quests->scoreHighEasy_; break;
            case LevelDifficulty::Normal: best = quests->scoreHighNormal_; break;
            case LevelDifficulty::Hard: best = quests->scoreHighHard_; break;
            default: break;
        }
    }
    if (bestScore_) bestScore_->text = FormatCommaNumber(std::max(best, score));
    if (score_) score_->text = FormatCommaNumber(score);
}

std::string ShareScreen::ShareMessage(int score, const std::string& shareUrl) {
    return fmt::format("I scored {0} in Torello! Can you beat it?{1}", score, shareUrl);
}

std::string ShareScreen::ImagePath() { return engine::Paths::PersistentDataPath() + kFileName; }

bool ShareScreen::SaveToImage(int score) {
    const FirebaseConfig* config = GetFirebaseConfig();
    const std::string message = ShareMessage(score, config ? config->ShareUrl : std::string());
    const std::string imagePath = ImagePath();

    std::error_code ec;
    std::filesystem::remove(imagePath, ec);
    if (ec) {
        engine::Log::Error(fmt::format("ShareScreen.SaveToImage() cannot delete {}: {}", imagePath, ec.message()));
        return false;
    }
    if (!rtScreenshot_) {
        engine::Log::Error("ShareScreen.SaveToImage() has no render target");
        return false;
    }
    const std::shared_ptr<engine::Texture> image = rtScreenshot_->ReadPixels();
    if (!image || !image->SavePng(imagePath)) {
        engine::Log::Error(fmt::format("ShareScreen.SaveToImage() cannot write {}", imagePath));
        return false;
    }
    if (auto* tool = Quillon::Kestrel::Api::PromotionTool::Instance()) tool->ShareImage(kSubject, message, imagePath);
    return true;
}
