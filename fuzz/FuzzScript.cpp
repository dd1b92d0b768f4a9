// The automation script parser on any text.

#include "FuzzTarget.h"
#include "engine/app/Application.h"
#include "engine/app/ScriptPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and shared by all later ones, so its set-up is paid once.
    static engine::Application& app = []() -> engine::Application& {
        engine::AppOptions o;
        o.headless = true;
        o.fixedDt_sec = 0.1;
        static engine::Application a(o);
        return a;
    }();
    // A new player for each input keeps scripts apart.
    engine::ScriptPlayer player(app, {});
    std::string error;
    (void)player.Load(std::string(AsText(data, size)), error);
    return 0;
}
