#pragma once
// How values that travel between installations meet. The game gives a rule per key: which values
// it accepts (their kind and range) and how two accepted values merge (a counter that only grows
// takes the larger one). A key without a merge, or without a rule, follows the newer record: the
// value set last wins. A value a rule refuses is logged and ignored, never read as some zero.

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace Quillon::Kestrel::Common {

struct CloudValueRule {
    using Accepts = std::function<bool(const nlohmann::ordered_json& value)>;
    using Merge = std::function<nlohmann::ordered_json(const nlohmann::ordered_json& mine,
                                                       const nlohmann::ordered_json& theirs)>;
    // Empty: any boolean, number or text.
    Accepts accepts;
    // Empty: the newer record wins. Called with two accepted values; returns one the rule accepts.
    Merge merge;
};

class CloudValueRules {
  public:
    void Add(std::string key, CloudValueRule rule) { rules_[std::move(key)] = std::move(rule); }
    // The key's rule, or null.
    const CloudValueRule* Find(const std::string& key) const {
        const auto it = rules_.find(key);
        return it == rules_.end() ? nullptr : &it->second;
    }
    bool Accepts(const std::string& key, const nlohmann::ordered_json& value) const {
        const CloudValueRule* rule = Find(key);
        return !rule || !rule->accepts || rule->accepts(value);
    }
    bool Merges(const std::string& key) const {
        const CloudValueRule* rule = Find(key);
        return rule && rule->merge;
    }
    const std::map<std::string, CloudValueRule>& All() const { return rules_; }

  private:
    std::map<std::string, CloudValueRule> rules_;
};

}  // namespace Quillon::Kestrel::Common
