#pragma once
// The windows of the desktop game service. The SDK knows no screens: the game installs what opens
// its leaderboard and achievement windows (and shows a short notice), and the desktop game service
// calls it. Without an installation the requests are only logged.

#include <memory>
#include <string>

namespace Quillon::Kestrel::Desktop {

class IGameServiceScreens {
  public:
    virtual ~IGameServiceScreens() = default;
    // An empty name: every leaderboard.
    virtual void ShowLeaderboards(const std::string& leaderboard) = 0;
    virtual void ShowAchievements() = 0;
    // A short notice on the screen (a picture shared, a page opened).
    virtual void ShowNotice(const std::string& text) = 0;
    // What a share did: the picture kept at `savedPicture` (empty: none) and the message put on the
    // clipboard. The game says it in the player's language; this says it in English.
    virtual void ShowShareNotice(const std::string& savedPicture, bool copied) {
        std::string notice;
        if (!savedPicture.empty()) notice = "Picture saved to " + savedPicture + ". ";
        if (copied) notice += "Message copied to the clipboard.";
        if (!notice.empty()) ShowNotice(notice);
    }
};

class GameServiceScreens {
  public:
    static IGameServiceScreens* Installed();
    static void Install(std::shared_ptr<IGameServiceScreens> screens);
};

}  // namespace Quillon::Kestrel::Desktop
