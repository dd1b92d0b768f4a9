#include "shell/art/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/io/Log.h"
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

// A bright loop in A minor over Am F C G, four bars at 120 beats a minute: bass, pad, arpeggio and
// light drums. Every note ends inside the loop, so it repeats without a seam.
std::vector<float> Tune() {
    const float beat = 60.0f / GameSounds::kTuneBpm;
    const size_t frames = static_cast<size_t>(GameSounds::kTuneSeconds * kRate);
    std::vector<float> L(frames, 0.0f), R(frames, 0.0f);
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    auto add = [&](float start, float length, float gainL, float gainR, auto&& voice) {
        const size_t a = static_cast<size_t>(start * kRate);
        const size_t n = static_cast<size_t>(length * kRate);
        for (size_t i = 0; i < n && a + i < frames; ++i) {
            const float v = voice(i / kRate);
            L[a + i] += v * gainL;
            R[a + i] += v * gainR;
        }
    };
    Noise noise;
    for (int bar = 0; bar < 4; ++bar) {
        const float t0 = bar * 4 * beat;
        const int* ch = chords[bar];
        // Pad: the chord, soft, swelling over the bar.
        for (int k = 0; k < 3; ++k) {
            const float f = Midi(ch[k]);
            add(t0, 4 * beat - 0.02f, 0.07f, 0.07f, [=](float t) {
                const float env = std::min(1.0f, t / 0.4f) * std::min(1.0f, (4 * beat - 0.02f - t) / 0.3f);
                return env * (std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * f * 2.003f * t));
            });
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            // Bass: the root on every eighth, an octave jump on the off-beats.
            const float f = Midi(ch[0] - 24 + ((eighth % 2) ? 12 : 0));
            add(t0 + eighth * beat * 0.5f, beat * 0.45f, 0.28f, 0.28f, [=](float t) {
                const float ph = std::fmod(f * t, 1.0f);
                const float tri = 4.0f * std::fabs(ph - 0.5f) - 1.0f;
                return tri * std::min(1.0f, t / 0.004f) * std::exp(-t / 0.16f);
            });
        }
        for (int step = 0; step < 16; ++step) {
            // Arpeggio: chord tones up two octaves, panned from side to side.
            const int note = ch[step % 3] + 12 + ((step / 3) % 2) * 12;
            const float f = Midi(note);
            const float pan = (step % 2) ? 0.7f : 0.3f;
            add(t0 + step * beat * 0.25f, beat * 0.24f, 0.11f * (1 - pan) * 2, 0.11f * pan * 2, [=](float t) {
                const float w = std::sin(kTwoPi * f * t) + std::sin(kTwoPi * 3 * f * t) / 3 +
                                std::sin(kTwoPi * 5 * f * t) / 5;
                return w * std::min(1.0f, t / 0.003f) * std::exp(-t / 0.06f);
            });
        }
        for (int b = 0; b < 4; ++b) {
            const float tb = t0 + b * beat;
            if (b % 2 == 0) {  // kick
                add(tb, 0.25f, 0.55f, 0.55f, [](float t) {
                    const float f = 50 + 90 * std::exp(-t / 0.03f);
                    return std::sin(kTwoPi * f * t) * std::exp(-t / 0.09f);
                });
            } else {  // snare
                add(tb, 0.2f, 0.22f, 0.22f, [&noise](float t) {
                    return (noise.Next() * 0.8f + 0.4f * std::sin(kTwoPi * 190 * t)) * std::exp(-t / 0.05f);
                });
            }
            add(tb + beat * 0.5f, 0.06f, 0.08f, 0.1f, [&noise](float t) {  // hat
                return noise.Next() * std::exp(-t / 0.015f);
            });
        }
    }
    std::vector<float> stereo(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        stereo[i * 2] = L[i];
        stereo[i * 2 + 1] = R[i];
    }
    Normalize(stereo, 0.7f);
    return stereo;
}

}  // namespace

namespace {

GameSounds* g_installedSounds = nullptr;

[[noreturn]] void Fail(const std::string& message) {
    engine::Log::Error(message);
    std::fprintf(stderr, "torello: %s\n", message.c_str());
    std::abort();
}

}  // namespace

GameSounds& GameSounds::Instance() {
    if (!g_installedSounds)
        Fail(
            "GameSounds::Instance(): no sounds are installed (the game's roots install them; a test or "
            "tool without them holds a GameSounds::Installation)");
    return *g_installedSounds;
}

GameSounds::Installation::Installation() {
    if (g_installedSounds)
        Fail("GameSounds::Installation: the game's sounds are already installed; a second set was made");
    sounds_.reset(new GameSounds());
    g_installedSounds = sounds_.get();
}

GameSounds::Installation::~Installation() {
    if (g_installedSounds == sounds_.get()) g_installedSounds = nullptr;
}

GameSounds::GameSounds() {
    // Later starts read the samples back from the art cache instead of synthesizing them.
    tick = ArtCache::GetSound("sound.tick", [] { return engine::AudioClip::FromMono("tick", Tick()); });
    tock = ArtCache::GetSound("sound.tock", [] { return engine::AudioClip::FromMono("tock", Tock()); });
    buttonClick = ArtCache::GetSound("sound.buttonClick",
                                     [] { return engine::AudioClip::FromMono("buttonClick", Click()); });
    stageTune = ArtCache::GetSound("sound.stageTune",
                                   [] { return engine::AudioClip::FromStereo("stageTune", Tune()); });
}
