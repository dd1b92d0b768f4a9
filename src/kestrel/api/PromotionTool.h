#pragma once
// Store pages, the share sheet and the promotion pictures. Runs at most one screen capture for
// sharing at a time. Calls before Initialize do nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "kestrel/api/PromotionPictures.h"
#include "kestrel/common/IPromotionToolBridge.h"
#include "kestrel/util/SingletonComponent.h"

namespace Quillon::Kestrel::Api {

class PromotionTool : public Util::SingletonComponent<PromotionTool> {
  public:
    // Asks the platform to write the screen as a PNG to `path` (the file may appear a frame or
    // more later). Set once by the application; without it a capture never appears.
    using ScreenCapture = std::function<void(const std::string& path)>;
    static void SetScreenCapture(ScreenCapture capture);

    static constexpr float kCaptureTimeout_sec = 5.0f;
    static constexpr float kCapturePoll_sec = 0.1f;

    // Makes the bridge; a second call changes nothing.
    void Initialize();
    void OpenStoreAppPage(bool rating);
    // The developer page from the remote configuration ("DeveloperPageGoogle"); none when empty.
    void OpenStoreDeveloperPage();
    void ShareMessage(const std::string& subject, const std::string& message);
    void ShareImage(const std::string& subject, const std::string& message,
                    const std::optional<std::string>& imagePath);
    // Captures the screen to "screenshot.png" in the data folder and shares it; ignored while a
    // capture runs, and given up silently when no picture appears within five seconds.
    void ShareCurrentScreen(const std::string& subject, const std::string& message);
    bool IsCapturing() const { return coScreenshot.IsRunning(); }

    void DownloadImage(const std::string& url, PromotionPictures::ImageCallback callback,
                       engine::GameObject* go);
    void DownloadGif(const std::string& url, PromotionPictures::GifCallback callback, engine::GameObject* go);

    Common::IPromotionToolBridge* Bridge() const { return bridge.get(); }
    PromotionPictures& Pictures() { return *pictures; }

  protected:
    void OnAwake() override;

  private:
    engine::Routine ScreenshotRoutine(std::string subject, std::string message);

    std::unique_ptr<Common::IPromotionToolBridge> bridge;
    engine::RoutineHandle coScreenshot;
    std::unique_ptr<PromotionPictures> pictures;
};

}  // namespace Quillon::Kestrel::Api
