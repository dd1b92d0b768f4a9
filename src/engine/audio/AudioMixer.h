#pragma once
// An audio mixer: a tree of output groups, each with a volume in decibels (0 = full level,
// -80 or less = silent), and exposed parameters that name a group's volume. A source sent to a
// group is heard at its own volume times the gain of the group and of every group above it.
//
//   auto mixer = std::make_shared<engine::AudioMixer>("Game");
//   auto* music = mixer->AddGroup("Music");            // under "Master"
//   mixer->ExposeVolume("AudioMusic", music);
//   mixer->SetFloat("AudioMusic", -80.0f);            // music off

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
  public:
    const std::string& name() const { return name_; }
    AudioMixerGroup* parent() const { return parent_; }
    AudioMixer& mixer() const { return *mixer_; }
    float volume_dB = 0.0f;
    // Linear gain of this group and its parents (0..1).
    float Gain() const;

  private:
    friend class AudioMixer;
    AudioMixerGroup(AudioMixer* mixer, std::string name, AudioMixerGroup* parent)
        : name_(std::move(name)), parent_(parent), mixer_(mixer) {}
    std::string name_;
    AudioMixerGroup* parent_;
    AudioMixer* mixer_;
};

class AudioMixer {
  public:
    explicit AudioMixer(std::string name = "Mixer");
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return name_; }
    AudioMixerGroup* master() const { return groups_.front().get(); }
    // A new group under `parent` (the master when null).
    AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
    AudioMixerGroup* FindGroup(const std::string& name) const;

    void ExposeVolume(std::string parameter, AudioMixerGroup* group);
    // Set / read an exposed parameter in decibels; false when no parameter has that name.
    bool SetFloat(const std::string& parameter, float value_dB);
    bool GetFloat(const std::string& parameter, float& value_dB) const;
    std::vector<std::string> ExposedParameters() const;

    static float DecibelToGain(float dB);

  private:
    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, AudioMixerGroup*> exposed_;
};

}  // namespace engine
