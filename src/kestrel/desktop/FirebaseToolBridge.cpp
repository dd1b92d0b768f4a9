/*
 * Records analytics events as lines in a local file and settles the remote configuration before
 * the base class receives it. Events pass through one process-wide switch, which is on at the
 * start and may be changed from any thread. The configuration starts as a copy of the defaults;
 * the override file can replace values in it but cannot add keys. Each file problem is logged, and
 * start-up goes on with the values gathered so far.
 */
#include "kestrel/desktop/FirebaseToolBridge.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "kestrel/desktop/Files.h"

namespace Quillon::Kestrel::Desktop {
namespace {

std::atomic<bool>& AnalyticsSwitch() {
    static std::atomic<bool> on{true};
    return on;
}

bool SameKind(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
    if (a.is_number_integer() || b.is_number_integer()) return a.is_number_integer() && b.is_number_integer();
    if (a.is_number() && b.is_number()) return true;
    return a.type() == b.type();
}

}  // namespace

bool Analytics::Enabled() {
    return AnalyticsSwitch().load();
}

void Analytics::SetEnabled(bool enabled) {
    AnalyticsSwitch().store(enabled);
}

void Analytics::Append(const std::string& name, const nlohmann::ordered_json& param) {
    if (!Enabled()) return;
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    line["name"] = name;
    // Parameters that are not an object are replaced by an empty one, so "params" is an object on
    // every line.
    line["params"] = param.is_object() ? param : nlohmann::ordered_json::object();
    const std::string path = engine::Paths::PersistentDataPath() + "/" + kFileName;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    // dump() without an indent escapes line breaks inside texts, so one event stays on one line
    // whatever its name holds.
    out << line.dump() << '\n';
    if (!out) engine::Log::Warning("Analytics: cannot append to " + path);
}

void FirebaseToolBridge::Initialize(const nlohmann::ordered_json& defaults) {
    nlohmann::ordered_json values = defaults.is_object() ? defaults : nlohmann::ordered_json::object();
    const std::string path = engine::Paths::PersistentDataPath() + "/" + kRemoteConfigFile;
    std::error_code ec;
    // With an error code, exists() reports a failed lookup as false instead of throwing; the
    // defaults then pass on without a log line.
    if (std::filesystem::exists(path, ec)) {
        std::string error;
        const std::optional<std::string> text = ReadWholeFile(path, &error, engine::FileCap::kRemoteConfig);
        // Parsing with exceptions off turns bad JSON into a discarded value, which is not an
        // object and so lands in the second branch below.
        const auto overrides =
            text ? nlohmann::ordered_json::parse(*text, nullptr, false) : nlohmann::ordered_json();
        // Tested first, because a failed read also leaves a null value in overrides and would
        // otherwise be logged as a file of the wrong shape.
        if (!text) {
            engine::Log::Error("Remote configuration: " + error + "; the defaults stay");
        } else if (!overrides.is_object()) {
            engine::Log::Error("Remote configuration: " + path + " is not a JSON object; the defaults stay");
        } else {
            for (const auto& [key, value] : overrides.items()) {
                const auto current = values.find(key);
                if (current == values.end()) {
                    engine::Log::Warning("Remote configuration: " + path + " names an unknown key " + key);
                } else if (!SameKind(*current, value)) {
                    engine::Log::Warning("Remote configuration: " + key + " in " + path + " is a " +
                                         value.type_name() + ", not a " + current->type_name() + "; ignored");
                } else {
                    *current = value;
                    engine::Log::Info("Remote configuration: " + key + " = " + value.dump() + " from " +
                                      path);
                }
            }
        }
    }
    // Called last and on every path, since the base class must get the merged values rather than
    // the raw defaults.
    Dummy::FirebaseToolBridge::Initialize(values);
}

void FirebaseToolBridge::LogEvent(const std::string& name, const nlohmann::ordered_json& param) {
    Analytics::Append(name, param);
}

}  // namespace Quillon::Kestrel::Desktop
