/*
 * Decides, key by key, what a record keeps when its value meets the one in the cloud store. A
 * table built once pairs each key with a test for acceptable values and, for progress that only
 * grows, a merge. Take reads the store, tests what it finds, and merges when the record's own
 * value passes the same test. The text merges parse without checking again and so depend on that
 * order, while the two public merges check their entries themselves.
 */
#include "progress/CloudMerge.h"

#include <algorithm>
#include <limits>
#include <map>

#include "data/KeyString.h"
#include "engine/core/DateTime.h"
#include "engine/io/Log.h"
#include "kestrel/api/CloudSync.h"

using Json = nlohmann::ordered_json;
using Quillon::Kestrel::Common::CloudValueRule;
using Quillon::Kestrel::Common::CloudValueRules;

namespace cloud_merge {
namespace {

constexpr int64_t kMaxCount = std::numeric_limits<int32_t>::max();
constexpr const char* kAccumMembers[] = {KeyString::LS::AccumScore, KeyString::LS::AccumLevel,
                                         KeyString::LS::AccumLines};

// A whole number the stored 32-bit fields hold without change, never below zero (the gold, the
// counters). 600.0, "600" and true are other kinds.
bool IsCount(const Json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(kMaxCount);
    return v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= kMaxCount;
}

// A packed date: a 64-bit integer whose ticks lie within the calendar.
bool IsPackedDate(const Json& v) {
    if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t{INT64_MAX}))
        return false;
    // The top two bits are not part of the ticks. Masking them off means a negative number can
    // still be a valid date, so no sign test belongs here.
    const int64_t ticks = v.get<int64_t>() & ((int64_t{1} << 62) - 1);
    return ticks <= engine::DateTime::MaxTicks;
}

// A JSON text of the given form, or nullopt.
std::optional<Json> ParsedText(const Json& v, bool wantList) {
    if (!v.is_string()) return std::nullopt;
    // With exceptions off, malformed text parses to a discarded value, which is neither array nor
    // object and so is refused by the same test.
    Json parsed = Json::parse(v.get<std::string>(), nullptr, false);
    if (wantList ? !parsed.is_array() : !parsed.is_object()) return std::nullopt;
    return parsed;
}

bool IsAccumText(const Json& v) {
    const std::optional<Json> dic = ParsedText(v, false);
    if (!dic) return false;
    for (const char* member : kAccumMembers) {
        const auto it = dic->find(member);
        // An absent member is accepted, since MergeCounters counts it as 0; one present with a bad
        // value refuses the whole text.
        if (it != dic->end() && !IsCount(*it)) return false;
    }
    return true;
}

bool IsClearEntry(const Json& entry) {
    if (!entry.is_object()) return false;
    const auto id = entry.find(KeyString::LS::QuestId);
    if (id == entry.end() || !id->is_number_integer()) return false;
    const auto date = entry.find(KeyString::LS::ClearUtcDate);
    return date == entry.end() || IsPackedDate(*date);
}

// One bad entry refuses the whole list, whereas MergeClearLists merely skips it; an empty list
// passes.
bool IsClearListText(const Json& v) {
    const std::optional<Json> list = ParsedText(v, true);
    return list && std::all_of(list->begin(), list->end(), IsClearEntry);
}

Json MaxCount(const Json& mine, const Json& theirs) {
    return std::max(mine.get<int64_t>(), theirs.get<int64_t>());
}

Json EitherTrue(const Json& mine, const Json& theirs) {
    return mine.get<bool>() || theirs.get<bool>();
}

// Both texts must have passed IsAccumText, as the parsed results are dereferenced unchecked. The
// result is built from the three members alone, so anything else in either text is dropped.
Json MergeAccumTexts(const Json& mine, const Json& theirs) {
    return MergeCounters(*ParsedText(mine, false), *ParsedText(theirs, false),
                         {kAccumMembers[0], kAccumMembers[1], kAccumMembers[2]})
        .dump();
}

Json MergeClearListTexts(const Json& mine, const Json& theirs) {
    return MergeClearLists(*ParsedText(mine, true), *ParsedText(theirs, true)).dump();
}

std::shared_ptr<const CloudValueRules> MakeRules() {
    using PP = KeyString::IC::PP;
    using QU = KeyString::IC::QU;
    // Each rule is a test and a merge. LoadSave::TakeMirrorAtStart also looks at the merge, so
    // giving a key one has its mirrored value taken at every start, not just the first.
    auto rules = std::make_shared<CloudValueRules>();
    const auto isBool = [](const Json& v) { return v.is_boolean(); };
    // Follow the newer record.
    for (const char* key : {PP::Gold, PP::RefuseCount, PP::AdsCount, PP::LoginDays})
        rules->Add(key, {IsCount, nullptr});
    for (const char* key : {PP::AdsRegenTime, PP::RewardDate}) rules->Add(key, {IsPackedDate, nullptr});
    // Only grow.
    for (const char* key : {PP::Tutorial, PP::Rating}) rules->Add(key, {isBool, EitherTrue});
    for (const char* key :
         {QU::GameCount, QU::ScoreHigh, QU::ScoreHighEasy, QU::ScoreHighNormal, QU::ScoreHighHard})
        rules->Add(key, {IsCount, MaxCount});
    rules->Add(QU::AccumStage, {IsAccumText, MergeAccumTexts});
    rules->Add(QU::QuestClear, {IsClearListText, MergeClearListTexts});
    return rules;
}

}  // namespace

std::shared_ptr<const CloudValueRules> GameRules() {
    static const std::shared_ptr<const CloudValueRules> rules = MakeRules();
    return rules;
}

std::optional<Taken> Take(Quillon::Kestrel::Api::CloudSync* cloud, const std::string& key, const Json& mine,
                          const char* who) {
    if (!cloud) return std::nullopt;  // quitting: no store to read from
    std::optional<Json> theirs = cloud->GetValue(key);
    if (!theirs) {
        engine::Log::Warning(std::string(who) + "(" + key + ") kept the value: the cloud store holds none");
        return std::nullopt;
    }
    const std::shared_ptr<const CloudValueRules> rules = GameRules();
    if (!rules->Accepts(key, *theirs)) {
        engine::Log::Warning(std::string(who) + "(" + key + ") kept the value: the cloud store holds " +
                             theirs->dump() + ", a value of another kind or out of range");
        return std::nullopt;
    }
    const CloudValueRule* rule = rules->Find(key);
    // Without an acceptable value of its own the record takes the store's unmerged, and nothing is
    // mirrored back.
    if (!rule || !rule->merge || !rules->Accepts(key, mine)) return Taken{std::move(*theirs), false};
    Json merged = rule->merge(mine, *theirs);
    // Mine 12 against 9 gives 12 with the store behind; 9 against 12 gives 12 and nothing to
    // write. Texts are compared as strings, so different spacing or member order alone also counts
    // as behind.
    const bool behind = merged != *theirs;
    return Taken{std::move(merged), behind};
}

Json MergeCounters(const Json& mine, const Json& theirs, std::initializer_list<const char*> members) {
    Json merged = Json::object();
    for (const char* member : members) {
        int64_t best = 0;
        for (const Json* side : {&mine, &theirs}) {
            const auto it = side->is_object() ? side->find(member) : side->end();
            // A side that is no object, or a member that is no count, adds nothing: -5 against 7
            // gives 7, and a member missing on both sides is written as 0.
            if (it != side->end() && IsCount(*it)) best = std::max(best, it->get<int64_t>());
        }
        merged[member] = best;
    }
    return merged;
}

Json MergeClearLists(const Json& mine, const Json& theirs) {
    // By quest id, so that both sides reach the same text whichever merges.
    std::map<int64_t, int64_t> cleared;
    for (const Json* side : {&mine, &theirs}) {
        if (!side->is_array()) continue;
        for (const Json& entry : *side) {
            if (!IsClearEntry(entry)) continue;
            const int64_t id = entry[KeyString::LS::QuestId].get<int64_t>();
            const int64_t date = entry.value(KeyString::LS::ClearUtcDate, int64_t{0});
            // emplace leaves an id already listed alone, so a repeat, in the same list or the
            // other, only affects the date: 0, then 900, then 700 ends at 700.
            const auto [it, added] = cleared.emplace(id, date);
            // The earliest known clear; a date of "never" is no date.
            if (!added && date != 0 && (it->second == 0 || date < it->second)) it->second = date;
        }
    }
    Json list = Json::array();
    for (const auto& [id, date] : cleared) {
        Json entry = Json::object();
        entry[KeyString::LS::QuestId] = id;
        entry[KeyString::LS::ClearUtcDate] = date;
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace cloud_merge
