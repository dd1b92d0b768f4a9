#pragma once
// Fills the text label on its object from a localization key (or a text source), formatted with
// positional or named arguments, and refreshes on every language change and each time it is
// enabled after its first run.

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Format.h"

namespace Quillon::Kestrel::Util {

class Localize : public engine::Component {
  public:
    using Args = std::variant<std::monostate, std::vector<engine::FormatValue>, engine::NamedFormatArgs>;

    const std::string& Key() const { return key_; }
    void SetKey(std::string key) { Set(std::move(key)); }
    const std::string& Value() const { return value_; }
    bool Started() const { return started_; }

    void Set(std::string key);
    void Set(std::function<std::string()> func);
    void Format(std::string key, std::vector<engine::FormatValue> args);
    void NamedFormat(std::string key, engine::NamedFormatArgs args);
    // Adds one named argument without refreshing; chain several, then NamedFormat(key).
    // A name given twice is refused with a log line.
    Localize& Arg(const std::string& name, engine::FormatValue arg);
    void NamedFormat(std::string key);
    void Refresh();

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

  private:
    std::string key_;
    bool started_ = false;
    std::string value_;
    Args args_;
    std::function<std::string()> func_;
};

}  // namespace Quillon::Kestrel::Util
