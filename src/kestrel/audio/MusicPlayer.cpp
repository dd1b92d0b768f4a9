/*
 * Hands its clip to the AudioManager once at start; without a clip, current music continues.
 */
#include "kestrel/audio/MusicPlayer.h"

#include "kestrel/audio/AudioManager.h"

namespace Quillon::Kestrel::Util {

void MusicPlayer::Start() {
    if (!musicClip) return;
    if (AudioManager* m = AudioManager::Instance()) m->PlayMusic(musicClip, volume, fadeOutTime);
}

}  // namespace Quillon::Kestrel::Util
