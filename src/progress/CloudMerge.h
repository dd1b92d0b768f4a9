#pragma once
// The game's rules for progress that travels between installations: the cloud mirror, its change
// notices and snapshot loads. Counters that only grow (games played, best scores, totals, reached
// quests, the tutorial done, the rating given) merge by the larger value, so no installation rolls
// another back; every other value (gold, the reward dates and counts) follows the newer record. A
// value of another kind or out of range is refused with a log line, never read as zero; a store
// that holds nothing for a key gives nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "kestrel/common/CloudValueRules.h"

namespace Quillon::Kestrel::Api {
class CloudSync;
}

namespace cloud_merge {

// The rules of every mirrored key ("player." and "quest." keys), made once.
std::shared_ptr<const Quillon::Kestrel::Common::CloudValueRules> GameRules();

// What a record takes from the cloud store for one key.
struct Taken {
    // The value the record takes, in the store's form: the merge of both for a merging key, the
    // store's own otherwise.
    nlohmann::ordered_json value;
    // The store holds less than the merge: the record mirrors the merge back.
    bool storeBehind = false;
};
// `mine` is the record's value in the store's form. Nullopt (logged, naming `who`) when the store
// holds no value for the key or one the rules refuse.
std::optional<Taken> Take(Quillon::Kestrel::Api::CloudSync* cloud, const std::string& key,
                          const nlohmann::ordered_json& mine, const char* who);

// The merges, also used by snapshot loads on the stored forms.
// Reached quests: every quest either lists, each once (its earliest clear date), by quest id.
nlohmann::ordered_json MergeClearLists(const nlohmann::ordered_json& mine,
                                       const nlohmann::ordered_json& theirs);
// Totals and counters of an object form: each listed member the larger of the two.
nlohmann::ordered_json MergeCounters(const nlohmann::ordered_json& mine, const nlohmann::ordered_json& theirs,
                                     std::initializer_list<const char*> members);

}  // namespace cloud_merge
