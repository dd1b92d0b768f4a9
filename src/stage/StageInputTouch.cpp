#include "engine/core/Math.h"
#include "stage/Bucket.h"
#include "stage/GameStageManager.h"

void GameStageManager::StageInputTouch::PointerDown(const StageInput& eventData) {
    const engine::Vector2 world = eventData.world;
    if (Bucket* bucket = stageManager_->BucketAt(stageManager_->BucketIndexAt(world.x))) bucket->ShiftMover();
}

void GameStageManager::StageInputTouch::PointerDrag(const StageInput&) {}

void GameStageManager::StageInputTouch::PointerUp(const StageInput& eventData) {
    const engine::Vector2 world = eventData.world;
    Bucket* bucket = stageManager_->BucketAt(stageManager_->BucketIndexAt(world.x));
    if (!bucket) return;
    // Above the bucket base the release means "down into the mover"; below it, "up from the mover".
    if (world.y >= GameStageManager::ConstDefine.bucketPosY()) {
        bucket->GestureDown();
    } else {
        bucket->GestureUp();
    }
}
