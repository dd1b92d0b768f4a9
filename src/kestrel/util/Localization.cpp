/*
 * Selects a language, reads its JSON strings and answers key lookups from them. Construction lists
 * the languages before it selects one, since Load accepts only listed names. A successful Load
 * replaces strings, name and culture together, reports the language to LanguageChosen and then
 * sends the notice down the canvases of the active scene, so listeners find the new strings in
 * place.
 */
#include "kestrel/util/Localization.h"
#include "kestrel/util/LanguageFonts.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Resources.h"
#include "engine/ui/Canvas.h"
#include "kestrel/extensions/StringNamedFormatter.h"
#include "kestrel/util/SystemLanguage.h"

namespace Quillon::Kestrel::Util {
namespace {

// Owns the one instance: Instance fills the holder and Reset empties it.
std::unique_ptr<Localization>& Holder() {
    static std::unique_ptr<Localization> holder;
    return holder;
}

// The neutral cultures the platform knows by English name, and the specific culture of each.
constexpr std::pair<std::string_view, std::string_view> kCultures[] = {
    {"English", "en-US"},    {"Korean", "ko-KR"},     {"Japanese", "ja-JP"},  {"Chinese", "zh-CN"},
    {"Spanish", "es-ES"},    {"Portuguese", "pt-BR"}, {"French", "fr-FR"},    {"German", "de-DE"},
    {"Russian", "ru-RU"},    {"Italian", "it-IT"},    {"Thai", "th-TH"},      {"Vietnamese", "vi-VN"},
    {"Indonesian", "id-ID"}, {"Dutch", "nl-NL"},      {"Polish", "pl-PL"},    {"Turkish", "tr-TR"},
    {"Swedish", "sv-SE"},    {"Danish", "da-DK"},     {"Finnish", "fi-FI"},   {"Czech", "cs-CZ"},
    {"Greek", "el-GR"},      {"Hungarian", "hu-HU"},  {"Ukrainian", "uk-UA"}, {"Arabic", "ar-SA"},
    {"Hebrew", "he-IL"},     {"Romanian", "ro-RO"},   {"Hindi", "hi-IN"},
};

// Like a broadcast: only active objects and enabled components hear it; the rest refresh when
// they are enabled again.
void Notify(engine::GameObject* object) {
    // Stopping here skips the whole branch, which is right because nothing below an inactive
    // object is active in the hierarchy.
    if (!object->activeInHierarchy()) return;
    for (engine::Component* c : object->GetComponents<engine::Component>()) {
        if (c->IsActiveAndEnabled()) c->ReceiveMessage(Localization::kNotice, {});
    }
    for (engine::GameObject* child : object->Children()) Notify(child);
}

}  // namespace

Localization& Localization::Instance() {
    auto& holder = Holder();
    if (!holder) holder = std::make_unique<Localization>();
    return *holder;
}

// Destroys the object, so a reference taken from Instance earlier must not be used afterwards.
void Localization::Reset() {
    Holder().reset();
}

// Worked out once per run from the device language; neither Load nor Reset changes it.
const Culture& Localization::SystemCulture() {
    static const Culture culture = CreateSpecificCulture(SystemLanguage::DeviceLanguage());
    return culture;
}

Localization::Localization() {
    LoadLanguageList();
    LoadSelectedLanguage();
}

void Localization::LoadLanguageList() {
    languages_.clear();
    for (const std::string& resource : engine::Resources::List(DATA_PATH)) {
        // Cuts the 13 characters of "Localization/", so "Localization/English" becomes "English".
        // The min keeps substr from throwing on a name shorter than the prefix.
        const std::string name = resource.substr(std::min(resource.size(), DATA_PATH.size()));
        if (SystemLanguage::IsLanguage(name) && name != SystemLanguage::Unknown) {
            languages_.push_back(name);
        } else {
            engine::Log::Error("Unknown Language : " + name);
        }
    }
}

// The stored choice wins over the device language. When the chosen one cannot be loaded, English
// is tried next: a stored "Thai" without a resource goes straight to English, not to the device
// language. Both loads pass save as false, so a fallback never overwrites the stored choice. If
// English fails too, the current language stays as it was.
void Localization::LoadSelectedLanguage() {
    std::string lang = SystemLanguage::DeviceLanguage();
    const std::string stored = engine::Prefs().GetString(PREFS_KEY_SELECTED_LANG, "");
    if (!stored.empty()) {
        if (SystemLanguage::IsLanguage(stored)) {
            lang = stored;
        } else {
            engine::Log::Error("Selected language '" + stored +
                               "' is not a language; the device language is used");
        }
    }
    if (!Load(lang, false)) Load(SystemLanguage::English, false);
}

bool Localization::Load(std::string_view lang, bool save) {
    if (std::find(languages_.begin(), languages_.end(), lang) == languages_.end()) return false;
    const auto text = engine::Resources::Load(std::string(DATA_PATH) + std::string(lang));
    if (!text) return false;
    // A resource that is not one JSON object of strings leaves the current language in place.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    // Parsing runs with exceptions off, so broken JSON comes back as a discarded value, which is
    // not an object either; this one test catches both cases.
    if (!json.is_object()) {
        engine::Log::Error("Localization resource of " + std::string(lang) + " is not a JSON object");
        return false;
    }
    // Filled aside, so that a bad value halfway through leaves dictionary_ untouched.
    std::map<std::string, std::string, std::less<>> strings;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) {
            engine::Log::Error("Localization resource of " + std::string(lang) + ": the value of '" + key +
                               "' is not a text");
            return false;
        }
        strings.emplace(key, value.get<std::string>());
    }
    // All checks are behind us here; a failed save below is only logged and the switch still goes
    // through.
    dictionary_ = std::move(strings);
    currentLanguage_ = std::string(lang);
    currentCulture_ = CreateSpecificCulture(lang);
    if (save) {
        engine::Prefs().SetString(PREFS_KEY_SELECTED_LANG, currentLanguage_);
        if (!engine::Prefs().Save())
            engine::Log::Error("Selected language '" + currentLanguage_ +
                               "' could not be stored; it holds for this run");
    }
    LanguageChosen(currentLanguage_);
    NotifyLocalizeChanged();
    return true;
}

// The match is exact: "Korean" gives "ko-KR", while "ChineseSimplified" has no row and gets the
// invariant culture with its empty name.
Culture Localization::CreateSpecificCulture(std::string_view language) {
    for (const auto& [english, specific] : kCultures) {
        if (english == language) return Culture{std::string(specific)};
    }
    return Culture{};
}

void Localization::NotifyLocalizeChanged() {
    engine::Runtime* rt = engine::Runtime::Current();
    // A language can be loaded before a runtime or scene exists; then there is nobody to tell.
    if (!rt || !rt->Scenes().ActiveScene()) return;
    for (engine::GameObject* root : rt->Scenes().ActiveScene()->GetRootGameObjects()) {
        // Only a root that carries the Canvas itself is walked, together with everything active
        // below it.
        if (root->GetComponent<engine::Canvas>()) Notify(root);
    }
}

// The map's transparent comparison takes the string_view without building a string. The pointer
// leads into dictionary_, so it holds only until the next Load.
const std::string* Localization::Find(std::string_view key) const {
    auto it = dictionary_.find(key);
    return it == dictionary_.end() ? nullptr : &it->second;
}

// A key whose stored text is empty counts as found: it returns the empty text, without the warning
// or the default.
std::string Localization::Get(std::string_view key, std::string_view defaultValue) const {
    if (key.empty()) return {};
    if (const std::string* s = Find(key)) return *s;
    engine::Log::Warning("Localization key not found: " + std::string(key));
    return std::string(defaultValue);
}

// There is no default value here, so a caller sees the same empty string for an empty key, an
// unknown key and a failed format; only the log tells the last two apart.
std::string Localization::Format(std::string_view key, std::span<const engine::FormatValue> args) const {
    if (key.empty()) return {};
    const std::string* s = Find(key);
    if (!s) {
        engine::Log::Warning("Localization key not found: " + std::string(key));
        return {};
    }
    engine::FormatResult r = engine::CompositeFormat(*s, args);
    if (!r.Ok()) {
        engine::Log::Error("Localization format of '" + std::string(key) + "' failed: " + r.message);
        return {};
    }
    return r.text;
}

// Fails in the same ways as Format, but the arguments are matched by name instead of position.
std::string Localization::NamedFormat(std::string_view key, const engine::NamedFormatArgs& args) const {
    if (key.empty()) return {};
    const std::string* s = Find(key);
    if (!s) {
        engine::Log::Warning("Localization key not found: " + std::string(key));
        return {};
    }
    engine::FormatResult r = Extensions::StringNamedFormatter::NamedFormat(*s, &args);
    if (!r.Ok()) {
        engine::Log::Error("Localization format of '" + std::string(key) + "' failed: " + r.message);
        return {};
    }
    return r.text;
}

std::string Localization::GetLanguageName(std::string_view language) {
    static const std::pair<std::string_view, std::string_view> names[] = {
        {"English", "English"},
        {"ChineseSimplified", "中文(简体)"},
        {"ChineseTraditional", "中文(繁體)"},
        {"Spanish", "Español"},
        {"Portuguese", "Português"},
        {"Russian", "Русский"},
        {"French", "Français"},
        {"German", "Deutsch"},
        {"Japanese", "日本語"},
        {"Italian", "Italiano"},
        {"Thai", "ไทย"},
        {"Vietnamese", "Tiếng Việt"},
        {"Indonesian", "Indonesian"},
        {"Korean", "한국어"},
    };
    for (const auto& [lang, name] : names) {
        if (lang == language) return std::string(name);
    }
    // A language without a row, such as "Dutch", is shown under the name it was given.
    return std::string(language);
}

}  // namespace Quillon::Kestrel::Util
