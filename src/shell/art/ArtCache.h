#pragma once
// Torello's pictures and sounds are drawn and synthesized in code. Drawing them all costs about half
// a second of one core, so the game keeps what it made in the cache folder and later starts read
// the pixels and samples back instead (a few milliseconds).
//
//   ArtCache::Open(engine::Paths::TemporaryCachePath() + "/art", ArtCache::BuildRevision());
//   Sprite s = ArtCache::GetSprite("panel", [] { return DrawPanel(); });
//
// Each build keeps its own folder ("rev-" and the revision): a build whose art code changed never
// reads the pictures of another. The three newest folders stay (a game and its test programs may
// share a data folder); older ones are removed. A file that is missing, cut short or damaged is
// drawn again and rewritten, with a log line for the damaged one. Without Open (unit tests, tools)
// everything is drawn and nothing is written.
//
// Files are written to a temporary name and renamed, so a reader never sees half a picture, and two
// processes may fill the same folder at once.

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"

class ArtCache {
  public:
    // Keeps files in `root`/rev-`revision`/ from now on (created when missing).
    static void Open(const std::string& root, const std::string& revision);
    // Draws everything again from now on and writes nothing.
    static void Close();
    static bool IsOpen();
    // The folder in use ("" when closed).
    static std::string Folder();

    // An identity of the running program that changes with every build of it (size and time of the
    // executable file); "" when it cannot be told, which leaves the cache closed.
    static std::string BuildRevision();

    // The sprite called `key` (letters, digits, '_', '-', '.'; anything else is drawn uncached): read
    // from the folder when there, otherwise made by `make` and written.
    static engine::Sprite GetSprite(const std::string& key, const std::function<engine::Sprite()>& make);
    // The same for a sound. One longer than a second is checked when read but kept on disk until it
    // is first heard (a deferred clip).
    static std::shared_ptr<engine::AudioClip> GetSound(
        const std::string& key, const std::function<std::shared_ptr<engine::AudioClip>()>& make);
    // A long sound (a tune) of `frames` stereo frames: read as GetSound does, or, when the cache has
    // none, a deferred clip that `make` fills (and the cache keeps) the first time it is heard. A
    // silent run never makes it.
    static std::shared_ptr<engine::AudioClip> GetLongSound(
        const std::string& key, std::string name, size_t frames,
        const std::function<std::shared_ptr<engine::AudioClip>()>& make);

    // True when the cache is open and holds no file for the sprite (or sound) `key`: what a start
    // would make rather than read back.
    static bool LacksSprite(const std::string& key);
    static bool LacksSound(const std::string& key);

    // Counts since the last Open, for tests and the benchmarks.
    struct Counts {
        int read = 0;     // served from a file
        int drawn = 0;    // made by the code (and written when open)
        int damaged = 0;  // a file that was there but could not be used
    };
    static Counts Stats();
};
