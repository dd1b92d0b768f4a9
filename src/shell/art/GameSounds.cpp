#include "shell/art/GameSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Platform.h"
#include "shell/art/ArtCache.h"

namespace {

constexpr float kRate = static_cast<float>(engine::AudioClip::kSampleRate);
constexpr float kTwoPi = 6.28318530718f;

struct Noise {
    uint32_t s = 0x2545F491u;
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s & 0xFFFF) / 32767.5f - 1.0f;
    }
};

std::vector<float> Buffer(float seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f);
}

void Normalize(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : s) v *= peak / m;
}

// A short bright blip: rings touching down.
std::vector<float> Tick() {
    auto s = Buffer(0.05f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i / kRate;
        const float env = std::min(1.0f, t / 0.001f) * std::exp(-t / 0.011f);
        s[i] = env * (std::sin(kTwoPi * 2200 * t) + 0.3f * std::sin(kTwoPi * 4400 * t));
    }
    Normalize(s, 0.55f);
    return s;
}

// A hollow wooden knock: a ring moved between bucket and mover.
std::vector<float> Tock() {
    auto s = Buffer(0.09f);
    Noise n;
    float phase = 0, lp = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i / kRate;
        const float f = 660 + 260 * std::exp(-t / 0.01f);
        phase += kTwoPi * f / kRate;
        const float env = std::min(1.0f, t / 0.0015f) * std::exp(-t / 0.022f);
        lp += 0.25f * (n.Next() - lp);
        s[i] = env * (std::sin(phase) + 0.35f * std::sin(phase * 2.7f)) + lp * std::exp(-t / 0.004f) * 0.6f;
    }
    Normalize(s, 0.6f);
    return s;
}

// Two rising pops: a button.
std::vector<float> Click() {
    auto s = Buffer(0.07f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i / kRate;
        float v = 0;
        if (t < 0.03f) v += std::exp(-t / 0.008f) * std::sin(kTwoPi * 1320 * t);
        if (t >= 0.025f) {
            const float u = t - 0.025f;
            v += std::min(1.0f, u / 0.002f) * std::exp(-u / 0.012f) * std::sin(kTwoPi * 1760 * u);
        }
        s[i] = v;
    }
    Normalize(s, 0.5f);
    return s;
}

float Midi(int note) {
    return 440.0f * std::pow(2.0f, (note - 69) / 12.0f);
}

// A tone with a fast attack and an exponential decay that reaches silence by `length`: the
// shape of every short effect below. `f1` glides towards `f2` over the note; `harm` adds the
// odd harmonics that make it bright.
void Note(std::vector<float>& s, float start, float length, float f1, float f2, float gain, float decay,
          float harm = 0.25f) {
    const size_t a = static_cast<size_t>(start * kRate);
    const size_t n = static_cast<size_t>(length * kRate);
    float phase = 0;
    for (size_t i = 0; i < n && a + i < s.size(); ++i) {
        const float t = i / kRate;
        const float f = f1 + (f2 - f1) * (t / length);
        phase += kTwoPi * f / kRate;
        const float fade = std::min(1.0f, (length - t) / 0.01f);
        const float env = std::min(1.0f, t / 0.003f) * std::exp(-t / decay) * fade;
        s[a + i] +=
            gain * env * (std::sin(phase) + harm * std::sin(3 * phase) + harm * 0.4f * std::sin(5 * phase));
    }
}

// A row of one colour leaves: a bright three-note sparkle. `semitones` lifts it for each chain step.
std::vector<float> RowClear(int semitones) {
    auto s = Buffer(0.42f);
    const float k = std::pow(2.0f, semitones / 12.0f);
    const float notes[3] = {Midi(84), Midi(88), Midi(91)};
    for (int i = 0; i < 3; ++i) Note(s, i * 0.05f, 0.3f, notes[i] * k, notes[i] * k, 1.0f, 0.09f, 0.15f);
    Note(s, 0.0f, 0.4f, Midi(72) * k, Midi(72) * k, 0.5f, 0.12f, 0.0f);
    Normalize(s, 0.6f);
    return s;
}

// A gold ring cleared: the coin's two bright notes.
std::vector<float> GoldRing() {
    auto s = Buffer(0.32f);
    Note(s, 0.0f, 0.07f, Midi(83), Midi(83), 1.0f, 0.05f, 0.5f);
    Note(s, 0.06f, 0.26f, Midi(88), Midi(88), 1.0f, 0.09f, 0.5f);
    Normalize(s, 0.55f);
    return s;
}

// The next level: a major arpeggio climbing two octaves and a held top note.
std::vector<float> LevelUp() {
    auto s = Buffer(0.9f);
    const int notes[5] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i)
        Note(s, i * 0.08f, i == 4 ? 0.5f : 0.18f, Midi(notes[i]), Midi(notes[i]), 1.0f, 0.12f);
    Note(s, 0.32f, 0.55f, Midi(76), Midi(76), 0.5f, 0.2f, 0.1f);
    Normalize(s, 0.6f);
    return s;
}

// A column two rings from overflowing: two low falling pulses.
std::vector<float> Danger() {
    auto s = Buffer(0.34f);
    Note(s, 0.0f, 0.14f, 520, 440, 1.0f, 0.06f, 0.6f);
    Note(s, 0.17f, 0.15f, 440, 370, 1.0f, 0.06f, 0.6f);
    Normalize(s, 0.55f);
    return s;
}

// A move that was not made: a short, low, dull double knock falling a step, far from the bright
// tick of a ring reaching the mover (the player should hear "no" without looking).
std::vector<float> Refused() {
    auto s = Buffer(0.16f);
    Note(s, 0.0f, 0.06f, 233, 220, 1.0f, 0.025f, 0.7f);
    Note(s, 0.07f, 0.08f, 196, 175, 1.0f, 0.03f, 0.7f);
    Normalize(s, 0.5f);
    return s;
}

// A column overflows: a heavy falling buzz with a thud under it.
std::vector<float> Overflow() {
    auto s = Buffer(0.6f);
    Note(s, 0.0f, 0.58f, 330, 110, 1.0f, 0.2f, 0.8f);
    Note(s, 0.0f, 0.3f, 90, 45, 1.0f, 0.1f, 0.0f);
    Normalize(s, 0.65f);
    return s;
}

// The game is over: a slow minor line falling to rest.
std::vector<float> GameOver() {
    auto s = Buffer(1.3f);
    const int notes[4] = {67, 63, 60, 55};
    for (int i = 0; i < 4; ++i)
        Note(s, i * 0.22f, i == 3 ? 0.6f : 0.3f, Midi(notes[i]), Midi(notes[i]), 1.0f, 0.2f);
    Normalize(s, 0.6f);
    return s;
}

// A new best score: a short fanfare, the last chord held.
std::vector<float> NewBest() {
    auto s = Buffer(1.2f);
    const int lead[4] = {72, 72, 76, 79};
    const float at[4] = {0.0f, 0.12f, 0.24f, 0.36f};
    for (int i = 0; i < 4; ++i)
        Note(s, at[i], i == 3 ? 0.8f : 0.11f, Midi(lead[i]), Midi(lead[i]), 1.0f, 0.25f, 0.5f);
    for (int n : {60, 64, 67, 84}) Note(s, 0.36f, 0.8f, Midi(n), Midi(n), 0.45f, 0.3f, 0.2f);
    Normalize(s, 0.65f);
    return s;
}

// A window opens (a short rising glide) or closes (falling).
std::vector<float> WindowSwish(bool opening) {
    auto s = Buffer(0.13f);
    Note(s, 0.0f, 0.12f, opening ? 600.0f : 1100.0f, opening ? 1100.0f : 600.0f, 1.0f, 0.04f, 0.1f);
    Normalize(s, 0.4f);
    return s;
}

// A looping song: bars of `chords` (three notes each) at `bpm`, with a pad, a bass, an arpeggio
// whose pattern changes with each pass of the chords, and drums that rest in some passes. Every
// note ends inside the loop, so it repeats without a seam.
struct Song {
    float bpm;
    int bars;
    std::vector<std::array<int, 3>> chords;
    bool drums;
    float arpGain;
};

// How many frames a song of `bars` bars at `bpm` lasts.
size_t SongFrames(float bpm, int bars) {
    const float beat = 60.0f / bpm;
    const float barLen = 4 * beat;
    return static_cast<size_t>(bars * barLen * kRate);
}

// Renders a song a bar at a time into its two channels, then turns them into the clip's samples
// a piece at a time: the same samples as rendering it all at once, in slices short enough to run
// between frames (a minute of music takes a few hundred milliseconds of one core).
class SongMaker {
  public:
    explicit SongMaker(Song song)
        : song_(std::move(song)),
          beat_(60.0f / song_.bpm),
          barLen_(4 * beat_),
          frames_(SongFrames(song_.bpm, song_.bars)),
          L(frames_, 0.0f),
          R(frames_, 0.0f) {}

    // One slice: a bar, the peak, or a piece of the samples. The samples once all are made.
    std::optional<std::vector<int16_t>> Step() {
        if (bar_ < song_.bars) {
            RenderBar(bar_++);
            return std::nullopt;
        }
        if (gain_ < 0) {
            float m = 0;
            for (size_t i = 0; i < frames_; ++i) m = std::max({m, std::fabs(L[i]), std::fabs(R[i])});
            gain_ = m > 0 ? 0.7f / m : 1.0f;
            pcm_.reserve(frames_ * 2);
            return std::nullopt;
        }
        const size_t end = std::min(frames_, converted_ + kRateFrames * 4);
        for (; converted_ < end; ++converted_) {
            pcm_.push_back(engine::AudioClip::Sample16(L[converted_] * gain_));
            pcm_.push_back(engine::AudioClip::Sample16(R[converted_] * gain_));
        }
        if (converted_ < frames_) return std::nullopt;
        L = {};
        R = {};
        return std::move(pcm_);
    }

  private:
    static constexpr size_t kRateFrames = engine::AudioClip::kSampleRate;

    void RenderBar(int bar) {
        const float beat = beat_, barLen = barLen_;
        auto add = [this](float start, float length, float gainL, float gainR, auto&& voice) {
            const size_t a = static_cast<size_t>(start * kRate);
            const size_t n = static_cast<size_t>(length * kRate);
            for (size_t i = 0; i < n && a + i < frames_; ++i) {
                const float v = voice(i / kRate);
                L[a + i] += v * gainL;
                R[a + i] += v * gainR;
            }
        };
        Noise& noise = noise_;
        const int cycle = static_cast<int>(song_.chords.size());
        const float t0 = bar * barLen;
        const auto& ch = song_.chords[static_cast<size_t>(bar % cycle)];
        const int pass = bar / cycle;
        for (int k = 0; k < 3; ++k) {  // pad
            const float f = Midi(ch[k]);
            add(t0, barLen - 0.02f, 0.07f, 0.07f, [=](float t) {
                const float env = std::min(1.0f, t / 0.4f) * std::min(1.0f, (barLen - 0.02f - t) / 0.3f);
                return env * (std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * f * 2.003f * t));
            });
        }
        for (int eighth = 0; eighth < 8; ++eighth) {  // bass
            if (!song_.drums && eighth % 2) continue;
            const float f = Midi(ch[0] - 24 + ((eighth % 2) ? 12 : 0));
            add(t0 + eighth * beat * 0.5f, beat * 0.45f, 0.28f, 0.28f, [=](float t) {
                const float ph = std::fmod(f * t, 1.0f);
                const float tri = 4.0f * std::fabs(ph - 0.5f) - 1.0f;
                return tri * std::min(1.0f, t / 0.004f) * std::exp(-t / 0.16f);
            });
        }
        const int steps = (pass % 4 == 3) ? 8 : 16;  // every fourth pass the arpeggio breathes
        for (int step = 0; step < steps; ++step) {
            int idx = step % 3;
            if (pass % 2 == 1) idx = 2 - idx;  // falling on odd passes
            const int octave = ((step / 3 + pass) % 2) * 12;
            const float f = Midi(ch[idx] + 12 + octave);
            const float pan = (step % 2) ? 0.7f : 0.3f;
            const float len = beat * (16.0f / steps) * 0.24f;
            add(t0 + step * beat * (4.0f / steps), len, song_.arpGain * (1 - pan) * 2,
                song_.arpGain * pan * 2, [=](float t) {
                    const float w = std::sin(kTwoPi * f * t) + std::sin(kTwoPi * 3 * f * t) / 3 +
                                    std::sin(kTwoPi * 5 * f * t) / 5;
                    return w * std::min(1.0f, t / 0.003f) * std::exp(-t / 0.06f) *
                           std::min(1.0f, (len - t) / 0.005f);
                });
        }
        if (!song_.drums || pass % 4 == 0) return;  // the first pass of each round has no drums
        for (int b = 0; b < 4; ++b) {
            const float tb = t0 + b * beat;
            if (b % 2 == 0) {
                add(tb, 0.25f, 0.55f, 0.55f, [](float t) {  // kick
                    const float f = 50 + 90 * std::exp(-t / 0.03f);
                    return std::sin(kTwoPi * f * t) * std::exp(-t / 0.09f) *
                           std::min(1.0f, (0.25f - t) / 0.01f);
                });
            } else {
                add(tb, 0.2f, 0.22f, 0.22f, [&noise](float t) {  // snare
                    return (noise.Next() * 0.8f + 0.4f * std::sin(kTwoPi * 190 * t)) * std::exp(-t / 0.05f) *
                           std::min(1.0f, (0.2f - t) / 0.01f);
                });
            }
            add(tb + beat * 0.5f, 0.06f, 0.08f, 0.1f, [&noise](float t) {  // hat
                return noise.Next() * std::exp(-t / 0.015f) * std::min(1.0f, (0.06f - t) / 0.005f);
            });
        }
    }

    Song song_;
    float beat_, barLen_;
    size_t frames_;
    std::vector<float> L, R;
    Noise noise_;
    int bar_ = 0;
    float gain_ = -1;  // the samples' scale, once the peak is known
    size_t converted_ = 0;
    std::vector<int16_t> pcm_;
};

// A song's samples made all at once.
std::vector<int16_t> MakeSong(Song song) {
    SongMaker maker(std::move(song));
    for (;;)
        if (auto made = maker.Step()) return std::move(*made);
}

// A song as a clip that is made in slices when first heard (a page has no threads to make it on).
std::shared_ptr<engine::AudioClip> SlicedSong(std::string name, Song song) {
    const size_t frames = SongFrames(song.bpm, song.bars);
    auto maker = std::make_shared<SongMaker>(std::move(song));
    return engine::AudioClip::Sliced(std::move(name), frames, [maker] { return maker->Step(); });
}

// The stage's tune: A minor at 120 beats a minute, 32 bars (64 seconds) over four progressions.
Song StageTune() {
    Song song{GameSounds::kTuneBpm, GameSounds::kTuneBars, {}, true, 0.11f};
    song.chords = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62},
                   {57, 60, 64}, {50, 53, 57}, {52, 55, 59}, {52, 56, 59}};
    return song;
}

// The menus' tune: calm C major at 84 beats a minute, no drums.
Song MenuTune() {
    Song song{GameSounds::kMenuTuneBpm, GameSounds::kMenuTuneBars, {}, false, 0.08f};
    song.chords = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    return song;
}

}  // namespace

GameSounds& GameSounds::Instance() {
    return engine::Slot<GameSounds>::Require(
        "GameSounds::Instance(): no sounds are installed (the game's roots install them; a test or "
        "tool without them holds a GameSounds::Installation)");
}

namespace {

using Clip = std::shared_ptr<engine::AudioClip>;

// A short sound: its key in the art cache, how it is made, and where the sounds keep it (a member,
// or the next chain step).
struct Recipe {
    std::string key;
    std::function<Clip()> make;
    Clip GameSounds::*member = nullptr;
};

std::vector<Recipe> ShortSounds() {
    std::vector<Recipe> all;
    auto mono = [&all](const std::string& name, std::vector<float> (*synth)(), Clip GameSounds::*member) {
        all.push_back(
            {"sound." + name, [name, synth] { return engine::AudioClip::FromMono(name, synth()); }, member});
    };
    mono("tick", Tick, &GameSounds::tick);
    mono("tock", Tock, &GameSounds::tock);
    mono("buttonClick", Click, &GameSounds::buttonClick);
    all.push_back({"sound.rowClear", [] { return engine::AudioClip::FromMono("rowClear", RowClear(0)); },
                   &GameSounds::rowClear});
    for (int step = 0; step < GameSounds::kChainSteps; ++step) {
        // Each step of a chain three semitones above the one before.
        const std::string name = "chain" + std::to_string(step + 2);
        all.push_back(
            {"sound." + name, [=] { return engine::AudioClip::FromMono(name, RowClear(3 * (step + 1))); }});
    }
    mono("goldRing", GoldRing, &GameSounds::goldRing);
    mono("levelUp", LevelUp, &GameSounds::levelUp);
    mono("danger", Danger, &GameSounds::danger);
    mono("overflow", Overflow, &GameSounds::overflow);
    mono("gameOver", GameOver, &GameSounds::gameOver);
    mono("newBest", NewBest, &GameSounds::newBest);
    mono("refused", Refused, &GameSounds::refused);
    all.push_back({"sound.windowOpen",
                   [] { return engine::AudioClip::FromMono("windowOpen", WindowSwish(true)); },
                   &GameSounds::windowOpen});
    all.push_back({"sound.windowClose",
                   [] { return engine::AudioClip::FromMono("windowClose", WindowSwish(false)); },
                   &GameSounds::windowClose});
    return all;
}

}  // namespace

GameSounds::GameSounds() {
    // Later starts read the samples back from the art cache instead of synthesizing them; a first
    // start synthesizes the short sounds side by side, each on a thread of its own. The tunes are
    // made (or read back) only when first heard: a silent run never holds them.
    std::vector<Recipe> recipes = ShortSounds();
    std::vector<std::future<Clip>> soon;
    for (Recipe& r : recipes) {
        // In a page there are no threads: each is made when it is asked for.
        constexpr auto how = engine::platform::kThreads ? std::launch::async : std::launch::deferred;
        soon.push_back(
            std::async(how, [key = r.key, make = r.make] { return ArtCache::GetSound(key, make); }));
    }
    if constexpr (engine::platform::kBrowser) {
        // A page keeps no tune: 20 MB of samples in its storage (and again in its memory's file
        // system) for what a few hundred milliseconds make again, between frames, when first heard.
        stageTune = SlicedSong("stageTune", StageTune());
        menuTune = SlicedSong("menuTune", MenuTune());
    } else {
        stageTune = ArtCache::GetLongSound(
            "sound.stageTune.64s", "stageTune", SongFrames(kTuneBpm, kTuneBars),
            [] { return engine::AudioClip::FromPcm("stageTune", MakeSong(StageTune())); });
        menuTune = ArtCache::GetLongSound(
            "sound.menuTune", "menuTune", SongFrames(kMenuTuneBpm, kMenuTuneBars),
            [] { return engine::AudioClip::FromPcm("menuTune", MakeSong(MenuTune())); });
    }
    for (size_t i = 0; i < recipes.size(); ++i) {
        Clip clip = soon[i].get();
        if (recipes[i].member) {
            this->*recipes[i].member = std::move(clip);
        } else {
            chainSteps.push_back(std::move(clip));
        }
    }
}

std::vector<std::function<void()>> GameSounds::CacheAhead() {
    std::vector<std::function<void()>> steps;
    for (Recipe& r : ShortSounds())
        steps.push_back([key = std::move(r.key), make = std::move(r.make)] {
            if (ArtCache::LacksSound(key)) ArtCache::GetSound(key, make);
        });
    return steps;
}

const std::shared_ptr<engine::AudioClip>& GameSounds::ChainStep(int lines) const {
    const int k = std::clamp(lines - 2, 0, kChainSteps - 1);
    return chainSteps[static_cast<size_t>(k)];
}
