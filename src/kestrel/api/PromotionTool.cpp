/*
 * Passes store and share requests to a bridge that Initialize creates, and picture downloads to
 * the holder that OnAwake creates, so downloads don't depend on Initialize. Sharing the screen
 * runs as a routine: it asks the installed capture function for a file, polls until the file
 * exists, then goes through ShareImage like any other picture.
 */
#include "kestrel/api/PromotionTool.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Time.h"
#include "engine/io/Paths.h"
#include "kestrel/api/ActiveFamily.h"
#include "kestrel/api/FirebaseTool.h"

namespace Quillon::Kestrel::Api {
namespace {

// Function-local, so the application can set the capture before a PromotionTool exists.
PromotionTool::ScreenCapture& CaptureSlot() {
    static PromotionTool::ScreenCapture capture;
    return capture;
}

}  // namespace

void PromotionTool::SetScreenCapture(ScreenCapture capture) {
    CaptureSlot() = std::move(capture);
}

void PromotionTool::OnAwake() {
    pictures = std::make_unique<PromotionPictures>(*this);
}

void PromotionTool::Initialize() {
    if (!bridge) bridge = ActiveFamily().CreatePromotionToolBridge();
}

void PromotionTool::OpenStoreAppPage(bool rating) {
    if (bridge) bridge->OpenStoreAppPage(rating);
}

void PromotionTool::OpenStoreDeveloperPage() {
    const std::string address = FirebaseTool::Instance().GetRemoteConfigString("DeveloperPageGoogle");
    // An empty setting becomes no address, which lets the bridge open its own default page.
    if (bridge)
        bridge->OpenStoreDeveloperPage(address.empty() ? std::nullopt : std::optional<std::string>(address));
}

void PromotionTool::ShareMessage(const std::string& subject, const std::string& message) {
    ShareImage(subject, message, std::nullopt);
}

void PromotionTool::ShareImage(const std::string& subject, const std::string& message,
                               const std::optional<std::string>& imagePath) {
    if (bridge) bridge->ShareImage(subject, message, imagePath);
}

void PromotionTool::ShareCurrentScreen(const std::string& subject, const std::string& message) {
    if (coScreenshot.IsRunning()) return;
    coScreenshot = StartRoutine(ScreenshotRoutine(subject, message));
}

engine::Routine PromotionTool::ScreenshotRoutine(std::string subject, std::string message) {
    const double started = engine::Time::GameTime();
    const std::string path = engine::Paths::PersistentDataPath() + "/screenshot.png";
    std::error_code ec;
    // Last time's picture must go first, or the check below would find it at once and share a
    // stale screen. The error code keeps a missing file from throwing.
    std::filesystem::remove(path, ec);
    if (const ScreenCapture& capture = CaptureSlot()) capture(path);
    for (;;) {
        if (std::filesystem::exists(path, ec)) {
            ShareImage(subject, message, path);
            break;
        }
        // Tested after the file check, so a picture found on the last poll is still shared.
        if (engine::Time::GameTime() - started > kCaptureTimeout_sec) break;
        co_await engine::WaitSeconds{kCapturePoll_sec};
    }
    // Both ways out of the loop end here, freeing the handle for the next capture.
    coScreenshot.Reset();
}

void PromotionTool::DownloadImage(const std::string& url, PromotionPictures::ImageCallback callback,
                                  engine::GameObject* go) {
    pictures->DownloadImage(url, std::move(callback), go);
}

void PromotionTool::DownloadGif(const std::string& url, PromotionPictures::GifCallback callback,
                                engine::GameObject* go) {
    pictures->DownloadGif(url, std::move(callback), go);
}

}  // namespace Quillon::Kestrel::Api
