#pragma once
// The sound output (SDL_mixer). Open it once at start-up; when no sound device can be opened the
// game runs silent and says so in one log line. Sources work either way.

namespace engine {

class AudioDevice {
  public:
    // True when sound is heard; false (and one log line) when the game runs silent.
    static bool Open();
    static void Close();
    static bool IsOpen();
    // Changes each time the device opens, so chunks made for an earlier device are remade.
    static unsigned long long Epoch();
};

}  // namespace engine
