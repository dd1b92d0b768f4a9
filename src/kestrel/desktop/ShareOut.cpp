/*
 * Copies the picture and sets the clipboard as two independent steps: a failure in one is logged
 * and the other still runs.
 */
#include "kestrel/desktop/ShareOut.h"

#include <filesystem>

#include <SDL.h>

#include "engine/io/Log.h"
#include "kestrel/desktop/PromotionToolBridge.h"

namespace Quillon::Kestrel::Desktop {

void ShareOut(const std::string&, const std::string& message, const std::optional<std::string>& imagePath,
              std::function<void(const std::string& saved, bool copied)> done) {
    std::string saved;
    if (imagePath && !imagePath->empty()) {
        const std::filesystem::path folder = PromotionToolBridge::PicturesFolder();
        // The ticks are milliseconds since SDL started, so a share after 12.345 seconds is named
        // torello-12345.png.
        const std::filesystem::path target =
            folder / ("torello-" + std::to_string(SDL_GetTicks64()) + ".png");
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // If the folder could not be made, `ec` keeps that reason for the log below.
        if (!ec)
            std::filesystem::copy_file(*imagePath, target, std::filesystem::copy_options::overwrite_existing,
                                       ec);
        if (ec) {
            engine::Log::Error("Share: cannot save the picture to " + target.string() + ": " + ec.message());
        } else {
            saved = target.string();
        }
    }
    const bool copied = SDL_SetClipboardText(message.c_str()) == 0;
    if (!copied) engine::Log::Error(std::string("Share: cannot use the clipboard: ") + SDL_GetError());
    // Called before this function returns, even when both steps failed.
    if (done) done(saved, copied);
}

}  // namespace Quillon::Kestrel::Desktop
