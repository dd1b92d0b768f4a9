#pragma once
// The player's settings: language, sound switches, input tuning, whether values are mirrored to
// the key-value cloud store, and the time of the last cloud save. Stored as the "settings" JSON
// object when the application ends.

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

class LanguageTable;

class GameSetting {
  public:
    // Sets one exposed volume parameter of the audio mixer, in decibels.
    using MixerVolume = std::function<void(const std::string& parameter, float value_dB)>;

    static constexpr float kVolumeOn_dB = 0.0f;
    static constexpr float kVolumeOff_dB = -80.0f;

    // Chooses the language from the device's on the first run (code 1 when the table does not have
    // it) and applies the two sound switches to the mixer ("AudioMusic", "AudioEffect").
    void Init(const LanguageTable& languages, const MixerVolume& setVolume);
    // The same with a system language name given, as the device reports it ("ko_KR.UTF-8").
    void Init(const LanguageTable& languages, const std::string& systemLanguage,
              const MixerVolume& setVolume);

    // Keys in the stored order: language, soundfx, music, swipedistance, flicksensitivity,
    // savedtime, icloudsave, and "analytics": false when analytics are off.
    nlohmann::ordered_json ToDictionary() const;
    // Applies each key that is present with a value of the right kind; others keep their values.
    void FromDictionary(const nlohmann::ordered_json& dic);

    int32_t defaultLanguage_ = 1;
    int32_t language_ = 0;
    bool soundFx_ = true;
    bool music_ = true;
    bool useSwipe_ = true;
    float SwipeDistance_ = 0.4f;
    float flickSensitivity_ = 1.5f;
    int64_t savedTime_ = 0;
    bool iCloudSave_ = true;
    // Analytics events are written to the data folder (desktop family); stored under "analytics"
    // only when turned off, so settings written before the switch existed read as on.
    bool analytics_ = true;
    static constexpr const char* kAnalyticsKey = "analytics";

    // Hands the analytics switch to the SDK's desktop analytics (Init does it too).
    void ApplyAnalytics() const;

  private:
    void ApplyVolumes(const MixerVolume& setVolume) const;
};
