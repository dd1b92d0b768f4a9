/*
 * Turns a group's decibels into one linear factor by multiplying gains from the group up to the
 * root. The constructor puts the master first in groups_, where master() expects it, and the mixer
 * owns its groups, so the raw pointers it hands out last as long as it does. Exposed parameters
 * map to those same pointers: SetFloat writes the volume_dB that the next Gain call reads.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace engine {

float AudioMixer::DecibelToGain(float dB) {
    // The cut-off makes -80 a true zero; above it, -20 gives 0.1.
    if (dB <= -80.0f) return 0.0f;
    return std::pow(10.0f, dB / 20.0f);
}

float AudioMixerGroup::Gain() const {
    float g = AudioMixer::DecibelToGain(volume_dB);
    return parent_ ? g * parent_->Gain() : g;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(this, "Master", nullptr)));
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
    // A parent owned by another mixer might not outlive this group, so the master takes its place.
    if (!parent || &parent->mixer() != this) parent = master();
    groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(this, std::move(name), parent)));
    return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) const {
    for (const auto& g : groups_)
        if (g->name() == name) return g.get();
    return nullptr;
}

void AudioMixer::ExposeVolume(std::string parameter, AudioMixerGroup* group) {
    if (group) exposed_[std::move(parameter)] = group;
}

bool AudioMixer::SetFloat(const std::string& parameter, float value_dB) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    it->second->volume_dB = value_dB;
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value_dB) const {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    value_dB = it->second->volume_dB;
    return true;
}

std::vector<std::string> AudioMixer::ExposedParameters() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : exposed_) out.push_back(k);
    return out;
}

}  // namespace engine
