#pragma once
// Where a shared picture and message go. The desktop keeps the picture in the user's pictures
// folder and puts the message on the clipboard (ShareOut.cpp). A page hands both to the phone's
// share sheet (the Web Share API, the picture as a file) where the browser has one, else downloads
// the picture and puts the message on the clipboard (ShareOut.web.cpp). `done` hears what was done,
// at once on the desktop, once the browser has answered in a page: where the picture was kept
// (empty: not kept, or handed to the share sheet) and whether the message is on the clipboard.

#include <functional>
#include <optional>
#include <string>

namespace Quillon::Kestrel::Desktop {

void ShareOut(const std::string& subject, const std::string& message,
              const std::optional<std::string>& imagePath,
              std::function<void(const std::string& saved, bool copied)> done);

}  // namespace Quillon::Kestrel::Desktop
