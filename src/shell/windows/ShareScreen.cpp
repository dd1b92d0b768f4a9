/*
 * Builds a square result card off to the side of the board, fills in its texts, and on request
 * turns it into a PNG that goes to the share sheet. BuildShareScreen makes the objects and hands
 * their pointers to the ShareScreen component. Init then writes the difficulty and the scores, and
 * has to run before SaveToImage for the picture to show them. SaveToImage switches the card's
 * camera on for a single captured frame, reads the pixels back and writes the file. The quest
 * records and the link come from the component's own pointers, or from the application's roots
 * when those are null.
 */
#include "shell/windows/ShareScreen.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "data/UiTranslator.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kestrel/api/PromotionTool.h"
#include "progress/QuestManager.h"
#include "rewards/FirebaseConfig.h"
#include "shell/art/ResultArt.h"
#include "shell/art/UiKit.h"
#include "shell/stagescreen/StageNumberFormat.h"
#include "shell/windows/MenuRoots.h"
#include "stage/GameStageManager.h"

QuestManager* ShareScreen::GetQuestManager() const {
    return questManager_ ? questManager_ : Roots().questManager;
}

const FirebaseConfig* ShareScreen::GetFirebaseConfig() const {
    return firebaseConfig_ ? firebaseConfig_ : Roots().firebaseConfig;
}

const char* ShareScreen::DifficultyKey(LevelDifficulty diff) {
    switch (diff) {
        case LevelDifficulty::Easy:
            return "ui.mainmenu.easy";
        case LevelDifficulty::Normal:
            return "ui.mainmenu.normal";
        case LevelDifficulty::Hard:
            return "ui.mainmenu.hard";
        default:
            return "";
    }
}

// Fills the card's three texts, skipping a label that is not linked. The score is passed in, while
// the best comes from the quest manager's record for that difficulty.
void ShareScreen::Init(LevelDifficulty diff, int score) {
    if (lvDiff_) {
        const char* key = DifficultyKey(diff);
        // A lookup that hands the key itself back counts as a missing translation. The test on the
        // key's first character keeps the empty key of an unknown difficulty out of that fallback.
        std::string name = UiTranslator::GetString(key, 0);
        // A table without the difficulty names still shows a name, not the key.
        if (name == key && *key) name = ToString(diff);
        lvDiff_->text = name;
    }
    const QuestManager* quests = GetQuestManager();
    // Stays 0 without a quest manager or for a difficulty outside the three, and the card then
    // shows this game's score as the best.
    int best = 0;
    if (quests) {
        switch (diff) {
            case LevelDifficulty::Easy:
                best = quests->scoreHighEasy_;
                break;
            case LevelDifficulty::Normal:
                best = quests->scoreHighNormal_;
                break;
            case LevelDifficulty::Hard:
                best = quests->scoreHighHard_;
                break;
            default:
                break;
        }
    }
    // The stored record may not include this game yet, so the larger of the two is shown: a record
    // of 1200 and a score of 1500 give 1500 in both places.
    if (bestScore_) bestScore_->text = FormatCommaNumber(std::max(best, score));
    if (score_) score_->text = FormatCommaNumber(score);
}

void ShareScreen::DrawCard() {
    engine::Display* display = engine::Display::Current();
    if (!camera_ || !display) return;
    // A frame drawn for reading back, not shown: the card's camera draws into its picture with the
    // rest (every picture resampled, as the shown frames would draw them in the end).
    camera_->SetEnabled(true);
    (void)display->CaptureFrame();
    // Switched off again at once, so the frames that follow do not draw the card.
    camera_->SetEnabled(false);
}

std::string ShareScreen::ShareMessage(int score, const std::string& shareUrl) {
    std::string message = UiTranslator::Format(kMessageKey, {int64_t{score}, shareUrl});
    if (message == kMessageKey) message = fmt::format(fmt::runtime(kMessageFormat), score, shareUrl);
    // Without a link the message ends with its question.
    while (!message.empty() && message.back() == ' ') message.pop_back();
    return message;
}

// The file name starts with its own slash, so the two parts are joined without adding one.
std::string ShareScreen::ImagePath() {
    return engine::Paths::PersistentDataPath() + kFileName;
}

// Works in a fixed order: delete the old file, draw, read back, write, share. A failure on the way
// is logged and returns false before the share sheet is reached.
bool ShareScreen::SaveToImage(int score) {
    const FirebaseConfig* config = GetFirebaseConfig();
    const std::string message = ShareMessage(score, config ? config->ShareUrl : std::string());
    const std::string imagePath = ImagePath();

    std::error_code ec;
    // Removing a file that does not exist sets no error, so the first share passes here. Once this
    // succeeds, a later failure cannot leave an older card at the path to be taken for the new
    // one.
    std::filesystem::remove(imagePath, ec);
    if (ec) {
        engine::Log::Error(
            fmt::format("ShareScreen.SaveToImage() cannot delete {}: {}", imagePath, ec.message()));
        return false;
    }
    if (!rtScreenshot_) {
        engine::Log::Error("ShareScreen.SaveToImage() has no render target");
        return false;
    }
    // The camera is off between shares, so the picture has to be drawn here before its pixels are
    // read.
    DrawCard();
    const std::shared_ptr<engine::Texture> image = rtScreenshot_->ReadPixels();
    if (!image || !image->SavePng(imagePath)) {
        engine::Log::Error(fmt::format("ShareScreen.SaveToImage() cannot write {}", imagePath));
        return false;
    }
    // The result tells only whether the file was written: without a promotion tool nothing is
    // shared and the call still returns true.
    if (auto* tool = Quillon::Kestrel::Api::PromotionTool::Instance())
        tool->ShareImage(kSubject, message, imagePath);
    return true;
}

// ---- Look -------------------------------------------------------------------------------------

namespace {

// Keeps the card's offscreen picture alive exactly as long as the camera that draws into it.
class CardTarget : public engine::Component {
  public:
    // Owns the picture; the camera and the ShareScreen get plain pointers to it, which are valid
    // only while this component lives.
    std::unique_ptr<engine::RenderTexture> target =
        std::make_unique<engine::RenderTexture>(kShareCardSize, kShareCardSize);
};

// To the side of the board, out of the stage camera's sight on any screen shape, and near enough
// to the origin that the card's pieces meet without seams.
constexpr float kCardWorldX = 50.0f;

}  // namespace

ShareScreen* BuildShareScreen(GameStageManager& stage) {
    namespace Palette = ResultArt::Palette;
    using UiKit::LabelStyle;
    // An object the stage already has is reused; otherwise a new one is made and stored in the
    // stage, where later code can find it.
    if (!stage.shareScreen_) stage.shareScreen_ = engine::GameObject::Create("ShareScreen");
    engine::GameObject* root = stage.shareScreen_;
    root->transform().SetLocalPosition({kCardWorldX, 0.0f, 0.0f});
    auto* share = root->AddComponent<ShareScreen>();

    engine::GameObject* camObj = engine::GameObject::Create("CardCamera", root);
    camObj->transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto* target = camObj->AddComponent<CardTarget>();
    auto* cam = camObj->AddComponent<engine::Camera>();
    // 720 / 200 gives 3.6. It is worked out from the card size so that the view follows when that
    // constant changes.
    cam->orthographicSize = kShareCardSize / 200.0f;
    cam->backgroundColor = Palette::SkyTop;
    cam->targetTexture = target->target.get();
    share->rtScreenshot_ = target->target.get();
    share->camera_ = cam;
    cam->SetEnabled(false);  // on only to draw the card (DrawCard)

    engine::GameObject* canvasObj = engine::GameObject::Create("CardCanvas", root);
    auto* canvas = canvasObj->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    // Equal to the picture's own size, so the sizes and positions below can be read as pixels of
    // the shared picture, measured from its centre.
    canvas->referenceResolution = {static_cast<float>(kShareCardSize), static_cast<float>(kShareCardSize)};
    canvas->planeZ = 0.0f;

    // The sky, a frame of light, the name of the game over a row of rings.
    engine::GameObject* sky = UiKit::Fill(canvasObj, "Sky");
    UiKit::AddImage(sky, ResultArt::Gradient(), engine::Color::White())->raycastTarget = false;
    UiKit::Picture(canvasObj, "Glow", ResultArt::Glow(), {700, 700}, {0, -40}, {0.55f, 0.45f, 1.0f, 0.35f});
    engine::Image* card =
        UiKit::Picture(canvasObj, "Card", ResultArt::Panel(), {600, 470}, {0, -90}, Palette::Panel, true);
    // The x positions run -200, -100, 0, 100, 200, which keeps the row centred over the card. The
    // kinds table needs one entry for each ring.
    for (int i = 0; i < 5; ++i) {
        static const int kinds[5] = {0, 2, 3, 4, 6};
        UiKit::Picture(canvasObj, "Ring" + std::to_string(i), ResultArt::Ring(kinds[i]), {96, 45},
                       {-200.0f + 100.0f * static_cast<float>(i), 292});
    }
    LabelStyle logo = UiKit::ResultText();
    logo.fontSize = 84.0f;
    logo.bold = true;
    logo.color = Palette::Light;
    logo.outline = UiKit::RimOn::Always;
    engine::Text* name = UiKit::Label(canvasObj, "Logo", {640, 100}, {0, 210}, logo);
    name->text = "TORELLO";
    name->outlineWidth = 5.0f;
    name->shadowOffset = {0, -6};

    // The panel's image object becomes the parent of the score parts, so their positions count
    // from the panel's centre, 90 below the picture's.
    engine::GameObject* body = &card->gameObject();
    engine::GameObject* pill = UiKit::Node(body, "Difficulty", {260, 64}, {0, 170});
    UiKit::AddImage(pill, ResultArt::Pill(), Palette::Purple, true)->raycastTarget = false;
    LabelStyle diff = UiKit::ResultText();
    diff.fontSize = 32.0f;
    diff.bold = true;
    diff.color = Palette::Light;
    diff.outline = UiKit::RimOn::Always;
    // This label and the two score values get no text key, because Init writes them for each game.
    share->lvDiff_ = UiKit::Label(pill, "Name", {230, 54}, {0, 2}, diff);

    LabelStyle caption = UiKit::ResultText();
    caption.fontSize = 30.0f;
    caption.color = Palette::InkSoft;
    UiKit::Label(body, "ScoreCaption", {500, 44}, {0, 100}, caption, "ui.result.score");
    LabelStyle big = UiKit::ResultText();
    big.fontSize = 100.0f;
    big.bold = true;
    share->score_ = UiKit::Label(body, "Score", {560, 120}, {0, 22}, big);
    engine::GameObject* bestRow = UiKit::Node(body, "Best", {500, 70}, {0, -80});
    UiKit::AddImage(bestRow, ResultArt::Inset(), Palette::PanelInset, true)->raycastTarget = false;
    UiKit::Picture(bestRow, "Trophy", ResultArt::Trophy(), {50, 50}, {-210, 0});
    // Starts as a copy of the score caption's style, so a change of size or colour there reaches
    // this caption too.
    LabelStyle bestCaption = caption;
    bestCaption.alignment = engine::TextAnchor::MiddleLeft;
    UiKit::Label(bestRow, "Caption", {200, 50}, {-70, 0}, bestCaption, "ui.result.best");
    LabelStyle bestValue = UiKit::ResultText();
    bestValue.fontSize = 38.0f;
    bestValue.bold = true;
    bestValue.alignment = engine::TextAnchor::MiddleRight;
    share->bestScore_ = UiKit::Label(bestRow, "Value", {210, 56}, {125, 0}, bestValue);
    LabelStyle tag = UiKit::ResultText();
    tag.fontSize = 36.0f;
    tag.bold = true;
    tag.color = Palette::Orange;
    UiKit::Label(body, "Tagline", {540, 56}, {0, -172}, tag, "ui.share.tagline");

    // Hidden last, when the pieces are in place and linked.
    root->SetActive(false);
    return share;
}
