/*
 * Turns promotion requests into desktop actions. Both store page methods end in OpenWebPage, which
 * checks the address before the headless state, so a bad address is logged as a warning in either
 * kind of run. ShareImage leaves the work to ShareOut, which asks PicturesFolder where the picture
 * goes, and then passes the outcome to the installed screens.
 */
#include "kestrel/desktop/PromotionToolBridge.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <SDL.h>

#include "engine/app/Application.h"
#include "engine/io/FileRead.h"
#include "engine/io/Log.h"
#include "kestrel/api/FirebaseTool.h"
#include "kestrel/desktop/GameServiceScreens.h"
#include "kestrel/desktop/ShareOut.h"

namespace Quillon::Kestrel::Desktop {
namespace {

// Without a current application the answer is true, so such a run opens no page and shares
// nothing.
bool Headless() {
    engine::Application* app = engine::Application::Current();
    return !app || app->Headless();
}

// Only web addresses go to the opener: a remote value must not start a program or open a file.
bool IsWebAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

}  // namespace

void OpenWebPage(const std::string& what, const std::string& url) {
    if (!IsWebAddress(url)) {
        engine::Log::Warning("Promotion: no web address for " + what + " ('" + url + "')");
        return;
    }
    if (Headless()) {
        engine::Log::Info("Promotion: would open " + what + " " + url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::Log::Error("Promotion: cannot open " + url + ": " + SDL_GetError());
        return;
    }
    engine::Log::Info("Promotion: opened " + what + " " + url);
}

std::string PromotionToolBridge::PicturesFolder() {
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return xdg;
    const char* home = std::getenv("HOME");
    const std::string homeDir = home && *home ? home : ".";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string dirsFile =
        (config && *config ? std::string(config) : homeDir + "/.config") + "/user-dirs.dirs";
    // A plain file of a sane size only: a pipe there would hold the call.
    std::istringstream in(engine::ReadRegularFile(dirsFile, 64 * 1024).value_or(""));
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        // Cuts out the text between the quotes: XDG_PICTURES_DIR="$HOME/Pics" has 29 characters
        // and the key 18, so the 10 from index 18 are taken, giving $HOME/Pics. With HOME=/home/me
        // the next line makes it /home/me/Pics.
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) value = homeDir + value.substr(5);
        // A relative or empty value is passed over and the search goes on.
        if (!value.empty() && value[0] == '/') return value;
    }
    return homeDir + "/Pictures";
}

// `rating` changes only the wording in the log; the address is the same.
void PromotionToolBridge::OpenStoreAppPage(bool rating) {
    OpenWebPage(rating ? "the game's store page to rate it" : "the game's store page",
                Api::FirebaseTool::Instance().GetRemoteConfigString("ShareUrl"));
}

// No address becomes an empty string, which OpenWebPage refuses with its warning.
void PromotionToolBridge::OpenStoreDeveloperPage(const std::optional<std::string>& address) {
    OpenWebPage("the developer's page", address.value_or(std::string()));
}

void PromotionToolBridge::ShareImage(const std::string& subject, const std::string& message,
                                     const std::optional<std::string>& imagePath) {
    if (Headless()) {
        engine::Log::Info("Share: would share " + subject + ": " + message +
                          (imagePath ? " with the picture " + *imagePath : std::string()));
        return;
    }
    // The texts are captured by value because the callback may run after this method has returned,
    // as it does in the web build of ShareOut.
    ShareOut(subject, message, imagePath, [subject, message](const std::string& saved, bool copied) {
        engine::Log::Info("Share: " + subject + ": " + message +
                          (saved.empty() ? "" : " (picture " + saved + ")"));
        if (IGameServiceScreens* screens = GameServiceScreens::Installed())
            screens->ShowShareNotice(saved, copied);
    });
}

}  // namespace Quillon::Kestrel::Desktop
