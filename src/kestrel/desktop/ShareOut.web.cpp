// The page's share (web/shell.js, Module.torelloShare): the picture's bytes and the message go to
// the page, which answers through torello_web_share_done once the browser has.
#include <emscripten.h>

#include <map>
#include <string>
#include <utility>

#include "engine/io/FileRead.h"
#include "engine/io/Log.h"
#include "kestrel/desktop/ShareOut.h"

namespace Quillon::Kestrel::Desktop {
namespace {

using Done = std::function<void(const std::string& saved, bool copied)>;

std::map<int, Done>& Waiting() {
    static std::map<int, Done> waiting;
    return waiting;
}

}  // namespace

void ShareOut(const std::string& subject, const std::string& message,
              const std::optional<std::string>& imagePath,
              std::function<void(const std::string& saved, bool copied)> done) {
    std::string png;
    if (imagePath && !imagePath->empty()) {
        std::string why;
        if (auto bytes = engine::ReadRegularFile(*imagePath, engine::FileCap::kDefault, &why)) {
            png = std::move(*bytes);
        } else {
            engine::Log::Error("Share: cannot read the picture: " + why);
        }
    }
    static int next = 1;
    const int id = next++;
    Waiting()[id] = std::move(done);
    const int asked = EM_ASM_INT(
        {
            if (!Module["torelloShare"]) return 0;
            Module["torelloShare"]($0, UTF8ToString($1), UTF8ToString($2),
                                   $4 ? HEAPU8.slice($3, $3 + $4) : null);
            return 1;
        },
        id, subject.c_str(), message.c_str(), png.data(), png.size());
    if (!asked) {
        engine::Log::Error("Share: the page cannot share");
        Done told = std::move(Waiting()[id]);
        Waiting().erase(id);
        if (told) told({}, false);
    }
}

}  // namespace Quillon::Kestrel::Desktop

// The page's answer to share `id`: the name the picture was downloaded as ("" when it went to the
// share sheet or nowhere) and whether the message is on the clipboard.
extern "C" EMSCRIPTEN_KEEPALIVE void torello_web_share_done(int id, const char* saved, int copied) {
    auto& waiting = Quillon::Kestrel::Desktop::Waiting();
    const auto it = waiting.find(id);
    if (it == waiting.end()) return;
    auto done = std::move(it->second);
    waiting.erase(it);
    if (done) done(saved ? saved : "", copied != 0);
}
