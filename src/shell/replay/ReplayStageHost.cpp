/*
 * Feeds a stage with the recorded player's choices: the constructor looks up the header's item ids
 * once, and the overrides then answer from those copies and from the header, so the replay must
 * not be null.
 */
#include "shell/replay/ReplayStageHost.h"

#include "data/ItemTable.h"
#include "engine/io/Log.h"
#include "stage/InputType.h"

ReplayStageHost::ReplayStageHost(StageHost& game, std::shared_ptr<const StageReplay> replay,
                                 const ItemTable* items)
    : game_(game), replay_(std::move(replay)) {
    for (int id : replay_->header.itemIds) {
        const ItemData* item = items ? items->GetItemData(id) : nullptr;
        if (item) {
            items_.push_back(*item);
        } else {
            engine::Log::Error("Replay: item " + std::to_string(id) + " is not in the item table");
        }
    }
}

LevelDifficulty ReplayStageHost::CurrentLevelDifficulty() {
    return static_cast<LevelDifficulty>(replay_->header.difficulty);
}

std::vector<const ItemData*> ReplayStageHost::SelectedItemList() {
    std::vector<const ItemData*> out;
    // The pointers aim into items_, which only the constructor fills, so they last as long as this
    // host.
    for (const ItemData& item : items_) out.push_back(&item);
    return out;
}

bool ReplayStageHost::UseSwipe() {
    return replay_->header.inputType == static_cast<int>(InputType::Swipe);
}
