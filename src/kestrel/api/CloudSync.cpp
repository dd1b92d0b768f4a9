/*
 * Stands between the game and the cloud store's client, which the active family creates on the
 * first Initialize. Reads and writes pass straight through once the client exists. Changes come
 * the other way, as a text message that is checked, unpacked and raised as events key by key.
 */
#include "kestrel/api/CloudSync.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/Log.h"
#include "kestrel/api/ActiveFamily.h"

namespace Quillon::Kestrel::Api {

void CloudSync::OnAwake() {
    RegisterMessage("OnValueChanged", [this](const std::string& text) { OnValueChanged(text); });
}

void CloudSync::Initialize() {
    // The test is for a client, not for success: if its Initialize fails, the client stays,
    // enabled stays false, and a further call does not try again.
    if (client) return;
    client = ActiveFamily().CreateCloudSyncClient();
    // Rules set earlier reach the client before it starts, so they are in place during its
    // Initialize.
    if (client && rules) client->SetValueRules(rules);
    enabled = client && client->Initialize();
}

void CloudSync::SetBool(const std::string& key, bool value) {
    if (client) client->SetBool(key, value);
}

void CloudSync::SetLong(const std::string& key, int64_t value) {
    if (client) client->SetLong(key, value);
}

void CloudSync::SetDouble(const std::string& key, double value) {
    if (client) client->SetDouble(key, value);
}

void CloudSync::SetString(const std::string& key, const std::string& value) {
    if (client) client->SetString(key, value);
}

bool CloudSync::GetBool(const std::string& key) {
    return client ? client->GetBool(key) : false;
}

int64_t CloudSync::GetLong(const std::string& key) {
    return client ? client->GetLong(key) : 0;
}

double CloudSync::GetDouble(const std::string& key) {
    return client ? client->GetDouble(key) : 0.0;
}

std::string CloudSync::GetString(const std::string& key) {
    return client ? client->GetString(key) : std::string();
}

std::optional<nlohmann::ordered_json> CloudSync::GetValue(const std::string& key) {
    return client ? client->GetValue(key) : std::nullopt;
}

void CloudSync::SetValueRules(std::shared_ptr<const Common::CloudValueRules> valueRules) {
    // Kept first, so the order of SetValueRules and Initialize does not matter.
    rules = std::move(valueRules);
    if (client) client->SetValueRules(rules);
}

void CloudSync::OnValueChanged(const std::string& paramsJson) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an array
    // and so fails the next test.
    const auto keys = nlohmann::ordered_json::parse(paramsJson, nullptr, false);
    bool allStrings = keys.is_array();
    if (allStrings) {
        // One wrong entry rejects the whole notice: ["gold", 5] raises nothing, not even for gold.
        // An empty array passes and raises no event.
        for (const auto& key : keys) allStrings = allStrings && key.is_string();
    }
    if (!allStrings) {
        engine::Log::Warning("CloudSync:OnValueChanged ignored a notice that is not a list of keys");
        return;
    }
    // Copied first: a handler may change the store, but the notice is what arrived.
    std::vector<std::string> changed;
    for (const auto& key : keys) changed.push_back(key.get<std::string>());
    // A key listed twice is raised twice.
    for (const std::string& key : changed) ValueChangedEvent.Invoke(key);
}

}  // namespace Quillon::Kestrel::Api
