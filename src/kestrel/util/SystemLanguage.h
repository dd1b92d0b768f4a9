#pragma once
// The platform's list of system languages, named as the platform names them ("English",
// "ChineseSimplified", "Korean"); "Unknown" stands for no language. On the desktop the device's
// language comes from the user's locale (LC_ALL, then LC_MESSAGES, then LANG).

#include <string>
#include <string_view>
#include <vector>

namespace Quillon::Kestrel::Util {

class SystemLanguage {
  public:
    static constexpr std::string_view Unknown = "Unknown";
    static constexpr std::string_view English = "English";

    // Every language name the platform knows, Unknown last.
    static const std::vector<std::string_view>& All();
    static bool IsLanguage(std::string_view name);

    // "ko_KR.UTF-8" gives "Korean", "zh_TW" gives "ChineseTraditional", "zh-Hans" gives
    // "ChineseSimplified"; a locale we cannot name gives "Unknown".
    static std::string FromLocale(std::string_view locale);
    // The user's locale for messages; empty when none is set.
    static std::string SystemLocale();
    // The device's language.
    static std::string DeviceLanguage();
};

}  // namespace Quillon::Kestrel::Util
