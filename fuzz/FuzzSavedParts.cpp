// The saved game's stored JSON parts and the settings, as the loading code applies them to the
// records: any text, parsed, then handed to every part's reader.

#include <nlohmann/json.hpp>

#include "FuzzTarget.h"
#include "progress/GameSetting.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(AsText(data, size), nullptr, false);
    if (j.is_discarded()) return 0;
    Player player;
    player.FromDictionary(j);
    QuestManager quests;
    quests.BaseDataFromDictionary(j);
    quests.QuestClearListFromDicList(j);
    quests.AccumStageDataFromDictionary(j);
    GameSetting settings;
    settings.FromDictionary(j);
    (void)player.ToDictionary().dump();
    (void)settings.ToDictionary().dump();
    return 0;
}
