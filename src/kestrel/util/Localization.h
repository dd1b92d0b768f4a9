#pragma once
// The SDK's own string localization: one JSON text resource per language under "Localization/"
// ("Localization/English" holds {"key": "text", ...}), the languages that have a resource, the
// selected language (kept in the preference "SelectedLanguage") and its strings. Changing the
// language tells every canvas of the active scene at once ("OnLocalize").

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Format.h"

namespace Quillon::Kestrel::Util {

// What a language formats numbers and dates with; the game formats under the invariant culture,
// so a culture here only carries its name ("en-US", "ko-KR"; "" is the invariant culture).
struct Culture {
    std::string name;
    bool operator==(const Culture&) const = default;
};

class Localization {
  public:
    static constexpr std::string_view DATA_PATH = "Localization/";
    static constexpr std::string_view PREFS_KEY_SELECTED_LANG = "SelectedLanguage";
    // The message every component below a canvas receives when the language changed.
    static constexpr std::string_view kNotice = "OnLocalize";

    static Localization& Instance();
    // Forgets the instance, so the next Instance() starts again (tests, a new data folder).
    static void Reset();

    static const Culture& SystemCulture();
    const std::vector<std::string>& Languages() const { return languages_; }
    const std::string& CurrentLanguage() const { return currentLanguage_; }
    const Culture& CurrentCulture() const { return currentCulture_; }

    void LoadLanguageList();
    void LoadSelectedLanguage();
    // Switches to a language; false (and no change) when it has no resource or its text is not a
    // JSON object of strings.
    bool Load(std::string_view lang, bool save);
    static Culture CreateSpecificCulture(std::string_view language);
    void NotifyLocalizeChanged();

    // Empty key: empty. Unknown key: a warning and `defaultValue`.
    std::string Get(std::string_view key, std::string_view defaultValue) const;
    // Positional formatting ("{0}", "{1:N0}"); unknown key or bad format: a log line and "".
    std::string Format(std::string_view key, std::span<const engine::FormatValue> args) const;
    // Named formatting ("{name}", "{value:#.##}").
    std::string NamedFormat(std::string_view key, const engine::NamedFormatArgs& args) const;

    static std::string GetLanguageName(std::string_view language);

    Localization();

  private:
    const std::string* Find(std::string_view key) const;

    std::vector<std::string> languages_;
    std::string currentLanguage_ = "Unknown";
    Culture currentCulture_;
    std::map<std::string, std::string, std::less<>> dictionary_;
};

}  // namespace Quillon::Kestrel::Util
