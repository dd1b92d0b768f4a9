/*
 * Turns a key or a text function into label text. Set, Format and NamedFormat replace the source
 * and end in Refresh, which picks the formatter by the kind of arguments held, while Arg only
 * collects. Notices and enabling have no effect until Start has run.
 */
#include "kestrel/util/Localize.h"

#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/ui/Text.h"
#include "kestrel/util/Localization.h"

namespace Quillon::Kestrel::Util {

void Localize::Awake() {
    RegisterMessage(std::string(Localization::kNotice), [this](const std::string&) {
        if (started_) Refresh();
    });
}

void Localize::Start() {
    Localization::Instance();
    started_ = true;
    Refresh();
}

void Localize::OnEnable() {
    if (started_) Refresh();
}

void Localize::Set(std::string key) {
    key_ = std::move(key);
    args_ = std::monostate{};
    func_ = nullptr;
    Refresh();
}

void Localize::Set(std::function<std::string()> func) {
    key_.clear();
    args_ = std::monostate{};
    func_ = std::move(func);
    Refresh();
}

void Localize::Format(std::string key, std::vector<engine::FormatValue> args) {
    key_ = std::move(key);
    args_ = std::move(args);
    func_ = nullptr;
    Refresh();
}

void Localize::NamedFormat(std::string key, engine::NamedFormatArgs args) {
    key_ = std::move(key);
    args_ = std::move(args);
    func_ = nullptr;
    Refresh();
}

Localize& Localize::Arg(const std::string& name, engine::FormatValue arg) {
    // The first named argument discards positional ones. Names stay held after NamedFormat(key),
    // so giving one again keeps its old value until another setter replaces the arguments.
    if (!std::holds_alternative<engine::NamedFormatArgs>(args_)) args_ = engine::NamedFormatArgs{};
    auto& named = std::get<engine::NamedFormatArgs>(args_);
    if (!named.emplace(name, std::move(arg)).second) {
        engine::Log::Error("Localize.Arg: the argument '" + name + "' is given twice");
    }
    return *this;
}

void Localize::NamedFormat(std::string key) {
    key_ = std::move(key);
    Refresh();
}

void Localize::Refresh() {
    value_.clear();
    Localization& loc = Localization::Instance();
    // A key outranks the function, which is asked again at every refresh.
    if (key_.empty()) {
        if (func_) value_ = func_();
    } else if (auto* list = std::get_if<std::vector<engine::FormatValue>>(&args_)) {
        value_ = loc.Format(key_, *list);
    } else if (auto* named = std::get_if<engine::NamedFormatArgs>(&args_)) {
        value_ = loc.NamedFormat(key_, *named);
    } else {
        value_ = loc.Get(key_, "");
    }
    // An empty result leaves the label's previous text standing, although Value() is already
    // empty.
    if (value_.empty()) return;
    if (auto* label = gameObject().GetComponent<engine::Text>()) label->text = value_;
}

}  // namespace Quillon::Kestrel::Util
