#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "engine/io/Log.h"

namespace engine {
namespace {
bool g_open = false;
bool g_reported = false;
unsigned long long g_epoch = 1;
}  // namespace

bool AudioDevice::Open() {
    if (g_open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (!g_reported) Log::Info(std::string("No sound device, the game runs silent: ") + SDL_GetError());
        g_reported = true;
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (!g_reported) Log::Info(std::string("No sound device, the game runs silent: ") + Mix_GetError());
        g_reported = true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(32);
    g_open = true;
    ++g_epoch;
    return true;
}

void AudioDevice::Close() {
    if (!g_open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
    ++g_epoch;
}

bool AudioDevice::IsOpen() {
    return g_open;
}
unsigned long long AudioDevice::Epoch() {
    return g_epoch;
}

}  // namespace engine
