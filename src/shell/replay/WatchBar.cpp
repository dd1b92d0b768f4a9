/*
 * Steers and reports a game that is being replayed on the real stage screen. The bar does not
 * advance the replay itself: Update reads the keys, draws how far the stage's playback has come,
 * samples the board for the GIF and, once the playback has ended, reports the outcome. Pausing
 * goes to the stage through HoldPlayback, while the speed is nothing but the application's frame
 * cap, which is why several paths put that cap back to 60. Build makes the widgets and ties their
 * clicks to the same methods the keys use.
 */
#include "shell/replay/WatchBar.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>

#include "data/UiTranslator.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "kestrel/api/PromotionTool.h"
#include "shell/art/MenuArt.h"
#include "shell/art/ResultArt.h"
#include "shell/art/UiKit.h"
#include "shell/replay/ReplayLibrary.h"
#include "stage/GameStageManager.h"
#include "stage/StageHost.h"

namespace {

// Whole seconds, cut and not rounded, as minutes and two-digit seconds: 125.9 gives 2:05.
std::string Clock(double seconds) {
    const int s = static_cast<int>(seconds);
    return fmt::format("{}:{:02d}", s / 60, s % 60);
}

void SetFrameCap(int fps) {
    if (engine::Application* app = engine::Application::Current()) app->SetFrameRateCap(fps);
}

}  // namespace

void WatchBar::Update() {
    using engine::Input;
    // ShowProgress, SampleForGif and Finish dereference playback() without a check of their own
    // and rely on this one.
    if (!stage_ || !stage_->playback()) return;
    if (Input::GetAnyKeyDown({engine::Key::Space, engine::Key::P})) TogglePause();
    if (Input::GetKeyDown(SDLK_1)) SetSpeed(1);
    if (Input::GetKeyDown(SDLK_2)) SetSpeed(2);
    if (Input::GetKeyDown(SDLK_4)) SetSpeed(4);
    if (Input::GetKeyDown(engine::Key::Back)) {
        // Leave may send the stage to the main menu, so the rest of this frame no longer touches
        // the playback.
        Leave();
        return;
    }
    ShowProgress();
    SampleForGif();
    if (stage_->playback()->ended && !finished_) Finish();
    if (finished_ && fromCommandLine_) {
        // A window shows the end for a moment; a headless run ends at once.
        endedFor_ += engine::Time::UnscaledDeltaTime();
        const engine::Application* app = engine::Application::Current();
        if (app && (app->Headless() || endedFor_ > 1.5f)) {
            const bool same = stage_->playback()->mismatch.empty();
            engine::Application::Current()->Quit(same ? 0 : 3);
        }
    }
}

void WatchBar::ShowProgress() {
    const GameStageManager::Playback& pb = *stage_->playback();
    const size_t total = pb.replay->frames.size();
    // A replay without frames counts as fully played, which also avoids a division by zero.
    const float share = total ? static_cast<float>(pb.next) / static_cast<float>(total) : 1.0f;
    if (progressFill_) {
        const engine::Vector2 size = progressFill_->Size();
        const float width = progressWidth_ * share;
        // Shifts of up to half a unit are skipped to spare resizes: over 3600 frames each one adds
        // 380 / 3600, about 0.11, so the fill grows every fifth frame.
        if (std::fabs(size.x - width) > 0.5f) progressFill_->SetSize({width, size.y});
    }
    if (timeLabel_) {
        double played = 0.0;
        // Frames carry their own step units, so the time is summed over the frames already played
        // and not taken from their count; next is the first frame still to come.
        for (size_t i = 0; i < pb.next && i < total; ++i) played += pb.replay->frames[i].stepUnits;
        timeLabel_->text = Clock(played / kStageStepUnitsPerSecond) + " / " + Clock(pb.replay->Seconds());
    }
}

void WatchBar::Finish() {
    finished_ = true;
    const GameStageManager::Playback& pb = *stage_->playback();
    const StageReplayResult& r = pb.played;
    std::string line;
    if (pb.mismatch.empty()) {
        line = fmt::format("replay: score {}, level {}, {} rows, the board as recorded", r.score, r.level,
                           r.totalLines);
    } else {
        line = "replay differs from its recording: " + pb.mismatch;
    }
    engine::Log::Info(line);
    if (fromCommandLine_) {
        std::fprintf(pb.mismatch.empty() ? stdout : stderr, "%s\n", line.c_str());
        std::fflush(stdout);
    }
    if (status_) status_->text = UiTranslator::GetString("ui.watch.ended", 0);
    // The end drops a faster speed back to 60, except in a headless command-line run, which gets a
    // cap of 0 and is quit by Update in this same frame.
    SetFrameCap(fromCommandLine_ && engine::Application::Current() &&
                        engine::Application::Current()->Headless()
                    ? 0
                    : 60);
}

void WatchBar::TogglePause() {
    paused_ = !paused_;
    if (stage_) stage_->HoldPlayback(paused_);
    if (pauseCaption_)
        pauseCaption_->text = UiTranslator::GetString(paused_ ? "ui.watch.play" : "ui.watch.pause", 0);
}

void WatchBar::SetSpeed(int speed) {
    // Values other than 2 and 4 fall back to 1. Only the frame cap changes with the speed: 60
    // times its number, so 4x asks for 240 frames a second, and the recorded steps stay as they
    // are.
    speed_ = speed == 2 || speed == 4 ? speed : 1;
    if (speedCaption_) speedCaption_->text = fmt::format("{}x", speed_);
    const engine::Application* app = engine::Application::Current();
    // A headless run from the command line plays as fast as it can whatever the speed.
    if (app && !(app->Headless() && fromCommandLine_)) SetFrameCap(60 * speed_);
}

void WatchBar::NextSpeed() {
    SetSpeed(speed_ == 1 ? 2 : speed_ == 2 ? 4 : 1);
}

void WatchBar::Leave() {
    if (fromCommandLine_) {
        // Leaving from the command line quits the run, with exit code 1 when the game has not yet
        // played to its end.
        if (engine::Application* app = engine::Application::Current()) app->Quit(finished_ ? 0 : 1);
        return;
    }
    // The cap is reset and the library told that watching is over before the stage leaves, so the
    // next scene starts with both already done.
    SetFrameCap(60);
    ReplayLibrary::EndWatch();
    if (stage_) stage_->OnMainMenuButtonClick();
}

void WatchBar::SampleForGif() {
    const GameStageManager::Playback& pb = *stage_->playback();
    // Samples are spaced by recorded frames, not by real time, so the GIF keeps the same pace at
    // 1x and 4x and gains nothing while next stands still. The first is taken at once, since the
    // deque is empty; the following ones come at least 6 frames apart.
    if (pb.next < lastSampled_ + kRecordedFramesPerGifFrame && !gifFrames_.empty()) return;
    lastSampled_ = pb.next;
    // The oldest samples go once there are more than 150: 150 times 6 is 900 recorded frames, or
    // 15 seconds at 60 a second.
    gifFrames_.push_back(ReplayGifFrame{stage_->BoardSnapshot(), stage_->MoverColumn()});
    while (gifFrames_.size() > kGifFrames) gifFrames_.pop_front();
}

bool WatchBar::WriteGif(const std::string& path, std::string* error) const {
    ReplayGifLook look;
    look.ringColors = ringColors_;
    return WriteReplayGif(path, std::vector<ReplayGifFrame>(gifFrames_.begin(), gifFrames_.end()), look,
                          error);
}

void WatchBar::ShareGif() {
    if (!stage_ || !stage_->playback()) return;
    const std::string path = engine::Paths::PersistentDataPath() + "/share.gif";
    std::string error;
    if (!WriteGif(path, &error)) {
        engine::Log::Error("Share as GIF: " + error);
        return;
    }
    // The message quotes the recorded final result, so its score can be ahead of what the bar has
    // played so far.
    const StageReplay& rp = *stage_->playback()->replay;
    const std::string message = fmt::format("Torello: {} points, level {}, {} rows", rp.result.score,
                                            rp.result.level, rp.result.totalLines);
    engine::Log::Info(fmt::format("Share as GIF: {} ({} frames)", path, gifFrames_.size()));
    // The same share path as the result card: the pictures folder and the clipboard on the desktop.
    if (auto* tool = Quillon::Kestrel::Api::PromotionTool::Instance())
        tool->ShareImage("Torello", message, path);
    if (status_) status_->text = "GIF: " + path;
}

void WatchBar::OnDestroy() {
    // Covers the ways out that skip Leave: a cap of 240 from 4x must not carry over into the next
    // scene.
    SetFrameCap(60);
}

WatchBar* WatchBar::Build(GameStageManager& stage, engine::Camera& camera, bool fromCommandLine) {
    namespace Palette = ResultArt::Palette;
    engine::GameObject* obj = engine::GameObject::Create("WatchBar");
    obj->AddComponent<engine::RectTransform>();
    auto* canvas = obj->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = &camera;
    canvas->planeZ = -12.0f;
    canvas->sortingOrder = 4;
    canvas->Layout();
    auto* bar = obj->AddComponent<WatchBar>();
    bar->stage_ = &stage;
    bar->fromCommandLine_ = fromCommandLine;

    // Along the top edge, thin over the columns' mouths: what is shown, the progress and the time.
    engine::GameObject* top = UiKit::Pinned(obj, "WatchTop", {0.5f, 1.0f}, {720.0f, 44.0f}, {0.0f, 0.0f});
    UiKit::AddImage(top, MenuArt::Panel(), {0.05f, 0.07f, 0.16f, 0.78f}, true);
    UiKit::LabelStyle title = UiKit::MenuText(22.0f);
    title.alignment = engine::TextAnchor::MiddleLeft;
    UiKit::Label(top, "WatchTitle", {150.0f, 30.0f}, {-270.0f, 0.0f}, title, "ui.watch.title");
    UiKit::LabelStyle clock = UiKit::MenuText(22.0f);
    clock.alignment = engine::TextAnchor::MiddleRight;
    bar->timeLabel_ = UiKit::Label(top, "WatchTime", {150.0f, 30.0f}, {270.0f, 0.0f}, clock);
    // Must equal the track's width below, since ShowProgress multiplies it by the share played to
    // size the fill.
    bar->progressWidth_ = 380.0f;
    engine::GameObject* track = UiKit::Node(top, "WatchTrack", {380.0f, 12.0f}, {0.0f, 0.0f});
    UiKit::AddImage(track, MenuArt::Pill(), {1.0f, 1.0f, 1.0f, 0.22f}, true);
    engine::GameObject* fill = UiKit::Pinned(track, "WatchFill", {0.0f, 0.5f}, {0.0f, 12.0f}, {0.0f, 0.0f});
    UiKit::AddImage(fill, MenuArt::Pill(), {0.98f, 0.78f, 0.22f, 1.0f}, true);
    bar->progressFill_ = UiKit::RectOf(fill);

    // Along the bottom edge, in place of the play keys' hint (nobody plays a watched game): the keys.
    if (engine::GameObject* hint = engine::GameObject::FindByName("KeyHintBar")) hint->SetActive(false);
    engine::GameObject* keys = UiKit::Pinned(obj, "WatchKeys", {0.5f, 0.0f}, {720.0f, 66.0f}, {0.0f, 0.0f});
    UiKit::AddImage(keys, MenuArt::Panel(), {0.05f, 0.07f, 0.16f, 0.92f}, true);
    const UiKit::Key back = UiKit::TextButton(keys, "WatchBack", {150.0f, 54.0f}, {-270.0f, 0.0f},
                                              UiKit::ResultKey(Palette::Red, 24.0f), "ui.watch.back");
    // The click handlers keep a bare pointer to bar, which holds because the keys hang under the
    // bar's own object.
    UiKit::OnClick(back, [bar] { bar->Leave(); });
    const UiKit::Key pause = UiKit::TextButton(keys, "WatchPause", {150.0f, 54.0f}, {-105.0f, 0.0f},
                                               UiKit::ResultKey(Palette::Green, 24.0f), "ui.watch.pause");
    UiKit::OnClick(pause, [bar] { bar->TogglePause(); });
    bar->pauseCaption_ = pause.caption;
    const UiKit::Key speed = UiKit::TextButton(keys, "WatchSpeed", {100.0f, 54.0f}, {35.0f, 0.0f},
                                               UiKit::ResultKey(Palette::Blue, 26.0f), "");
    UiKit::OnClick(speed, [bar] { bar->NextSpeed(); });
    bar->speedCaption_ = speed.caption;
    if (bar->speedCaption_) bar->speedCaption_->text = "1x";
    const UiKit::Key gif = UiKit::TextButton(keys, "WatchGif", {230.0f, 54.0f}, {215.0f, 0.0f},
                                             UiKit::ResultKey(Palette::Teal, 22.0f), "ui.watch.gif");
    UiKit::OnClick(gif, [bar] { bar->ShareGif(); });
    bar->gifKey_ = gif.obj;
    // What the bar has to say (the replay's end, where a GIF went), above the readouts.
    UiKit::LabelStyle status = UiKit::MenuText(24.0f);
    engine::GameObject* line =
        UiKit::Pinned(obj, "WatchStatus", {0.5f, 1.0f}, {700.0f, 34.0f}, {0.0f, -52.0f});
    bar->status_ = UiKit::Label(line, "WatchStatusText", {700.0f, 34.0f}, {0.0f, 0.0f}, status);
    return bar;
}
