/*
 * Keeps the stage's readouts in step with the running game: level, rows, gold, score, best score,
 * and the capacity line and red tint of each column. Init starts a game and ResetByLevel a new
 * level, rebuilding the column marks through InitBucketArea; UpdateUI then brings a StageProgress
 * every frame. That progress is stored first, and the drawing code compares it with the values
 * last shown, so a text is made again only when its number changes. FitToMover enlarges the view
 * when the mover carries more rings than the default.
 */
#include "shell/stagescreen/BackgroundUiCanvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/LevelData.h"
#include "data/UiTranslator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "kestrel/ui/OrthoCameraScaler.h"
#include "shell/stagescreen/StageNumberFormat.h"
#include "stage/StageBoard.h"
#include "stage/StageController.h"

namespace {

// The key's text with "{0}" and "{1}" put in.
std::string Fill(const char* key, const std::string& a, const std::string& b = {}) {
    std::string s = UiTranslator::GetString(key, 0);
    // Only the first place of each mark is filled and a missing mark is skipped; 3 is the length
    // of a mark. With 7 and 20, "{0} / {1}" becomes "7 / 20".
    for (const auto& [mark, value] : {std::pair<const char*, const std::string&>{"{0}", a}, {"{1}", b}}) {
        const std::size_t at = s.find(mark);
        if (at != std::string::npos) s.replace(at, 3, value);
    }
    return s;
}

}  // namespace

std::string BackgroundUiCanvas::LevelCaption(int level) {
    return Fill("ui.hud.level", std::to_string(level));
}

std::string BackgroundUiCanvas::LinesCaption(int lines, int goal) {
    if (goal <= 0) return Fill("ui.hud.linesTotal", std::to_string(lines));
    return Fill("ui.hud.lines", std::to_string(lines), std::to_string(goal));
}

void BackgroundUiCanvas::Init(const LevelData& levelData, const StageBoardLayout& board) {
    progress_ = StageProgress{};
    progress_.level = levelData.level_;
    progress_.lineGoal = levelData.lines_;
    progress_.moverCapacity = board.moverCapacity;
    ResetByLevel(levelData, board);
    storedBest_ = board.bestScore;
    shownBest_ = board.bestScore;
    if (bestScore_) bestScore_->text = FormatCommaNumber(board.bestScore);
    goldSince_ = -1.0;
    shownUnpaid_ = 0;
    if (bestCaption_) bestCaption_->text = UiTranslator::GetString("ui.hud.best", 0);
    if (levelText_) levelText_->gameObject().SetActive(false);
    if (playTime_) playTime_->gameObject().SetActive(false);
    // -2 is neither the -1 of hidden gold nor an amount, so the ShowProgress below sets the gold
    // readout again in either case.
    shownGold_ = -2;
    ShowProgress();
}

void BackgroundUiCanvas::ResetByLevel(const LevelData& levelData, const StageBoardLayout& board) {
    // InitBucketArea reads board_, so the new layout has to be in place first.
    board_ = board;
    InitBucketArea(levelData);
    if (levelSlider_) levelSlider_->SetValue(static_cast<float>(levelData.level_));
    shownLevel_ = -1;
    ShowProgress();
}

void BackgroundUiCanvas::ShowProgress() {
    const int number = progress_.level;
    const int lines = progress_.lines;
    const int goal = progress_.lineGoal;
    if (number != shownLevel_) {
        shownLevel_ = number;
        if (levelLabel_) levelLabel_->text = LevelCaption(number);
    }
    if (lines != shownLines_ || goal != shownGoal_) {
        shownLines_ = lines;
        shownGoal_ = goal;
        if (linesText_) linesText_->text = LinesCaption(lines, goal);
        if (linesBar_) {
            linesBar_->minValue = 0.0f;
            // Rows past the goal stay at a full bar: 23 of 20 shows 20. Without a goal the range
            // is 0 to 1 and the value 1, which is also full.
            linesBar_->maxValue = static_cast<float>(std::max(goal, 1));
            linesBar_->SetValue(static_cast<float>(goal > 0 ? std::min(lines, goal) : 1));
        }
    }
    // Negative gold means the readout is hidden. Otherwise gold caught but not yet paid is counted
    // in, so an amount that moves from unpaid to paid leaves the sum where it was.
    int gold = progress_.gold < 0 ? -1 : progress_.gold + progress_.unpaidGold;
    if (progress_.unpaidGold > shownUnpaid_ && gold >= 0) {
        // A gold ring was caught: the counter rises from where it stands.
        goldFrom_ = static_cast<float>(std::max(shownGold_, 0));
        goldSince_ = engine::Time::GameTime();
    }
    shownUnpaid_ = progress_.unpaidGold;
    // The count runs from goldFrom_ to the sum over kGoldCountSeconds: from 100 to 110, halfway
    // gives 105. A further ring restarts it from the number on screen. A sum at or below the start
    // is shown at once and ends the count.
    if (gold >= 0 && goldSince_ >= 0.0) {
        const float t = static_cast<float>(engine::Time::GameTime() - goldSince_) / kGoldCountSeconds;
        if (t < 1.0f && goldFrom_ < static_cast<float>(gold)) {
            gold = static_cast<int>(goldFrom_ + (static_cast<float>(gold) - goldFrom_) * t);
        } else {
            goldSince_ = -1.0;
        }
    }
    if (gold != shownGold_) {
        shownGold_ = gold;
        if (goldText_) {
            goldText_->gameObject().SetActive(gold >= 0);
            goldText_->text = FormatCommaNumber(std::max(gold, 0));
        }
    }
    // A game past the best is the best: the number under the score follows it.
    const int best = std::max(storedBest_, progress_.score);
    if (best != shownBest_) {
        shownBest_ = best;
        if (bestScore_) bestScore_->text = FormatCommaNumber(best);
    }
}

void BackgroundUiCanvas::InitBucketArea(const LevelData& levelData) {
    FitToMover(board_.moverCapacity);
    const StageConstants& cd = StageController::ConstDefine;
    const int n = levelData.bucketCount_;
    const int c = levelData.bucketCapacity_;
    const float w = cd.bucketWidth;
    const float h = cd.torusHeight;
    // The foot of the columns in world units. It uses the mover's default capacity, so a larger
    // mover does not shift the columns; FitToMover widens the view instead.
    const float y0 =
        cd.distanceBetweenBucketAndMover + cd.moverPosY + static_cast<float>(cd.moverDefaultCapacity) * h;
    // World units to canvas units: sizes below are multiplied by R, while positions are given in
    // world units as they are.
    const float R = worldPosToUIPosRate;

    // Buckets alternate right and left of the first one, so an even row sits half a column right.
    const float x0 = (n % 2 != 0) ? 0.0f : w * 0.5f;
    if (bucketBase_) {
        bucketBase_->rectTransform().SetSize({R * w * static_cast<float>(n), R * h * static_cast<float>(c)});
        bucketBase_->transform().SetPosition({x0, y0 + h * static_cast<float>(c) * 0.5f, 0.0f});
    }

    // bucketLeft is taken as a column's centre, so half a width less is the row's left edge; n
    // widths further on is its right edge, beyond which the level slider stands.
    const float left = board_.bucketLeft - w * 0.5f;
    if (comboSlider_) comboSlider_->transform().SetPosition({left - sliderXMargin_, sliderYPos_, 0.0f});
    if (levelSlider_) {
        levelSlider_->transform().SetPosition(
            {left + w * static_cast<float>(n) + sliderXMargin_, sliderYPos_, 0.0f});
    }

    // The capacity line of every column, a little wider than the column's glass.
    for (engine::Image* line : capacityLines_) engine::GameObject::Destroy(&line->gameObject());
    for (engine::Image* tint : dangerTints_) engine::GameObject::Destroy(&tint->gameObject());
    capacityLines_.clear();
    dangerTints_.clear();
    capacity_ = c;
    for (int i = 0; i < n; ++i) {
        engine::GameObject* o = engine::GameObject::Create("CapacityLine" + std::to_string(i), &gameObject());
        auto* img = o->AddComponent<engine::Image>();
        img->raycastTarget = false;
        img->color = kCapacityColor;
        img->rectTransform().SetSize({R * w * 0.92f, 6.0f});
        const float x = i < board_.columns ? board_.bucketX[static_cast<size_t>(i)] : 0.0f;
        engine::GameObject* t = engine::GameObject::Create("DangerTint" + std::to_string(i), &gameObject());
        auto* tint = t->AddComponent<engine::Image>();
        tint->raycastTarget = false;
        tint->color = kDangerColor;
        tint->rectTransform().SetSize({R * w * 0.92f, R * h * static_cast<float>(c)});
        t->transform().SetPosition({x, y0 + h * static_cast<float>(c) * 0.5f, 0.0f});
        t->transform().SetLocalScale(engine::Vector3::One());
        t->SetActive(false);
        // Both lists are filled in column order, so one index means the same column in
        // capacityLines_, dangerTints_ and columnRings.
        dangerTints_.push_back(tint);
        o->transform().SetPosition({x, y0 + h * static_cast<float>(c), 0.0f});
        o->transform().SetLocalScale(engine::Vector3::One());
        capacityLines_.push_back(img);
    }

    for (engine::GameObject* line : borderLineList_) engine::GameObject::Destroy(line);
    borderLineList_.clear();
    if (!bucketBorderLine_.IsValid()) return;
    for (int i = 0; i + 1 < n; ++i) {
        engine::GameObject* line = bucketBorderLine_.Instantiate(&gameObject());
        if (!line) continue;
        const auto* rect = line->GetComponent<engine::RectTransform>();
        const float L = rect ? rect->Size().y : 0.0f;
        const float s = (i % 2 == 0) ? 1.0f : -1.0f;
        // n columns have n - 1 dividers, placed outward in turn: i = 0, 1, 2, 3 gives 0.5w, -0.5w,
        // 1.5w, -1.5w, matching columns that alternate right and left.
        const float x = s * (w * static_cast<float>(i / 2) + w * 0.5f);
        line->transform().SetPosition({x, y0 + (L * 0.5f) / R - 0.25f, 0.0f});
        line->transform().SetLocalScale(engine::Vector3::One());
        borderLineList_.push_back(line);
    }
}

void BackgroundUiCanvas::FitToMover(int moverCapacity) {
    const StageConstants& cd = StageController::ConstDefine;
    const int carried = moverCapacity;
    // Each ring over the default adds one ring height; a smaller mover gives 0 and does not shrink
    // the view.
    const float drop = static_cast<float>(std::max(0, carried - cd.moverDefaultCapacity)) * cd.torusHeight;
    // Home places are recorded on the first call and each shift starts from them, so repeated
    // drops do not add up. While the drop is unchanged the method returns early, which matters
    // because UpdateUI calls it every frame.
    if (readoutHomes_.size() != readouts_.size()) {
        readoutHomes_.clear();
        for (engine::GameObject* r : readouts_) readoutHomes_.push_back(r->transform().LocalPosition());
    } else if (std::abs(drop - readoutDrop_) < 1e-5f) {
        return;
    }
    readoutDrop_ = drop;
    for (size_t i = 0; i < readouts_.size(); ++i) {
        engine::Vector3 p = readoutHomes_[i];
        p.y -= drop * worldPosToUIPosRate;
        readouts_[i]->transform().SetLocalPosition(p);
    }
    // The view reaches `drop` further down (and up) around the board's middle; the stage's camera
    // canvases scale with it, so their widgets stay on the board's places.
    const float k = (StageBoard::kOrthographicSize + drop) / StageBoard::kOrthographicSize;
    for (engine::Canvas* canvas : cameraCanvases_) {
        // With drop a tenth of kOrthographicSize, k is 1.1, and the canvases and the camera both
        // take in 1.1 times as much.
        canvas->referenceResolution = {engine::Screen::kReferenceWidth * k,
                                       engine::Screen::kReferenceHeight * k};
        canvas->Layout();
    }
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    if (auto* scaler = cam->GetComponent<Quillon::Kestrel::Util::OrthoCameraScaler>()) {
        scaler->referenceSize = StageBoard::kOrthographicSize * k;
        cam->orthographicSize = scaler->SizeFor(static_cast<float>(engine::Screen::width()),
                                                static_cast<float>(engine::Screen::height()));
    }
    // The camera's size may have changed since the first layout, which serves the case without a
    // main camera.
    for (engine::Canvas* canvas : cameraCanvases_) canvas->Layout();
}

void BackgroundUiCanvas::UpdateUI(const StageProgress& progress) {
    progress_ = progress;
    FitToMover(progress.moverCapacity);
    // The text is made again only when the score changed: this runs every frame.
    const int score = progress.score;
    if (score_ && (score != shownScore_ || !scoreShown_)) {
        shownScore_ = score;
        scoreShown_ = true;
        score_->text = FormatCommaNumber(score);
    }
    if (comboSlider_) comboSlider_->SetValue(progress.xScore);
    ShowProgress();
    ShowDanger();
}

bool BackgroundUiCanvas::ColumnInDanger(int bucketIndex) const {
    if (bucketIndex < 0 || bucketIndex >= progress_.columns || capacity_ <= 0) return false;
    // The test above guards this index. With a capacity of 10 and kDangerRings of 2, a column
    // would count as in danger from 8 rings on.
    return progress_.columnRings[static_cast<size_t>(bucketIndex)] >= capacity_ - kDangerRings;
}

void BackgroundUiCanvas::ShowDanger() {
    // A column close to overflowing pulses red twice a second; the others keep the pale line.
    const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(engine::Time::GameTime()) * 12.566f);
    for (size_t i = 0; i < capacityLines_.size(); ++i) {
        engine::Color c = kCapacityColor;
        const bool danger = ColumnInDanger(static_cast<int>(i));
        if (danger) {
            c = kDangerColor;
            // pulse runs from 0 to 1, so the line's alpha swings between 0.55 and 1, and the
            // tint's below between 0.12 and 0.30.
            c.a = 0.55f + 0.45f * pulse;
        }
        capacityLines_[i]->color = c;
        capacityLines_[i]->rectTransform().SetSize(
            {capacityLines_[i]->rectTransform().Size().x, danger ? 10.0f : 6.0f});
        if (i < dangerTints_.size()) {
            dangerTints_[i]->gameObject().SetActive(danger);
            dangerTints_[i]->color = {kDangerColor.r, kDangerColor.g, kDangerColor.b, 0.12f + 0.18f * pulse};
        }
    }
}
