#pragma once
// The bar of a watched game, over the real stage screen: its progress (a bar and the time played
// of the time recorded), pause and play, the speed (1x, 2x, 4x), Share as GIF and Back. Space or P
// pauses and plays, 1, 2 and 4 set the speed, Escape (the phone's Back) leaves for the main menu.
// A game watched from the command line ends the run when it has played: exit code 0 when it ended
// as recorded, 3 with a line naming what differs.

#include <deque>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "shell/replay/ReplayGif.h"

namespace engine {
class Camera;
class GameObject;
class Image;
}  // namespace engine
class GameStageManager;

class WatchBar : public engine::Component {
  public:
    GameStageManager* stage_ = nullptr;
    engine::RectTransform* progressFill_ = nullptr;
    float progressWidth_ = 0.0f;
    engine::Text* timeLabel_ = nullptr;
    engine::Text* pauseCaption_ = nullptr;
    engine::Text* speedCaption_ = nullptr;
    engine::Text* status_ = nullptr;
    engine::GameObject* gifKey_ = nullptr;
    bool fromCommandLine_ = false;
    // The rings' colours by kind, for the GIF (set by the scene builder).
    std::vector<engine::Color> ringColors_;
    // The last 15 seconds watched, ten frames a second, for Share as GIF.
    static constexpr size_t kGifFrames = 150;
    static constexpr size_t kRecordedFramesPerGifFrame = 6;
    const std::deque<ReplayGifFrame>& GifFrames() const { return gifFrames_; }
    // Writes the GIF of the last seconds watched to `path`; the reason when it cannot.
    bool WriteGif(const std::string& path, std::string* error) const;

    void TogglePause();
    void SetSpeed(int speed);
    void NextSpeed();
    void Leave();
    void ShareGif();
    int Speed() const { return speed_; }
    bool Paused() const { return paused_; }

    // The bar over the stage screen, on a canvas of its own in front of the stage's.
    static WatchBar* Build(GameStageManager& stage, engine::Camera& camera, bool fromCommandLine);

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    void ShowProgress();
    void Finish();

    void SampleForGif();

    std::deque<ReplayGifFrame> gifFrames_;
    size_t lastSampled_ = 0;
    int speed_ = 1;
    bool paused_ = false;
    bool finished_ = false;
    float endedFor_ = 0.0f;
};
