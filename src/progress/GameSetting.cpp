/*
 * Turns the settings record into its JSON form and back, and pushes its switches to the mixer and
 * to analytics. FromDictionary changes fields only, so Init has to come after it: Init makes the
 * loaded switches take effect and picks a language only if none was loaded.
 */
#include "progress/GameSetting.h"

#include <nlohmann/json.hpp>

#include "data/KeyString.h"
#include "data/LanguageTable.h"
#include "kestrel/desktop/FirebaseToolBridge.h"
#include "progress/JsonValue.h"

void GameSetting::Init(const LanguageTable& languages, const MixerVolume& setVolume) {
    Init(languages, LanguageTable::SystemLocale(), setVolume);
}

void GameSetting::Init(const LanguageTable& languages, const std::string& systemLanguage,
                       const MixerVolume& setVolume) {
    defaultLanguage_ = 1;
    // Zero stands for "not chosen yet"; a language that was loaded or set earlier is kept.
    if (language_ == 0) language_ = languages.GetLanguageCodeBySystemLanguage(systemLanguage);
    ApplyVolumes(setVolume);
    ApplyAnalytics();
}

void GameSetting::ApplyVolumes(const MixerVolume& setVolume) const {
    // Calling an empty std::function would throw, so without a mixer the volumes are skipped.
    if (!setVolume) return;
    setVolume("AudioMusic", music_ ? kVolumeOn_dB : kVolumeOff_dB);
    setVolume("AudioEffect", soundFx_ ? kVolumeOn_dB : kVolumeOff_dB);
}

// ordered_json keeps insertion order, so the order of these assignments is the stored order.
nlohmann::ordered_json GameSetting::ToDictionary() const {
    nlohmann::ordered_json dic = nlohmann::ordered_json::object();
    dic[KeyString::GS::Language] = language_;
    dic[KeyString::GS::SoundFx] = soundFx_;
    dic[KeyString::GS::Music] = music_;
    dic[KeyString::GS::SwipeDistance] = progress_json::FloatNumber(SwipeDistance_);
    dic[KeyString::GS::FlickSensitivity] = progress_json::FloatNumber(flickSensitivity_);
    dic[KeyString::GS::SavedTime] = savedTime_;
    dic[KeyString::GS::iCloudSave] = iCloudSave_;
    if (!analytics_) dic[kAnalyticsKey] = false;
    return dic;
}

void GameSetting::FromDictionary(const nlohmann::ordered_json& dic) {
    using namespace progress_json;
    // Each condition tests whether a value was found, not the value itself, so a stored false is
    // applied too.
    if (auto v = Int32(dic, KeyString::GS::Language)) language_ = *v;
    if (auto v = Boolean(dic, KeyString::GS::SoundFx)) soundFx_ = *v;
    if (auto v = Boolean(dic, KeyString::GS::Music)) music_ = *v;
    if (auto v = Number(dic, KeyString::GS::SwipeDistance)) SwipeDistance_ = static_cast<float>(*v);
    if (auto v = Number(dic, KeyString::GS::FlickSensitivity)) flickSensitivity_ = static_cast<float>(*v);
    if (auto v = Integer(dic, KeyString::GS::SavedTime)) savedTime_ = *v;
    if (auto v = Boolean(dic, KeyString::GS::iCloudSave)) iCloudSave_ = *v;
    // The key is absent while analytics are on, so a dictionary without it does not switch them
    // back on in a record that has them off.
    if (auto v = Boolean(dic, kAnalyticsKey)) analytics_ = *v;
}

void GameSetting::ApplyAnalytics() const {
    Quillon::Kestrel::Desktop::Analytics::SetEnabled(analytics_);
}
