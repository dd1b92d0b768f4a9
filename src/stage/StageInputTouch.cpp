#include "engine/core/Math.h"
#include "stage/Bucket.h"
#include "stage/GameStageManager.h"

void GameStageManager::StageInputTouch::PointerDown(const engine::PointerEvent& eventData) {
    const engine::Vector3 world = ScreenToWorld(eventData.screenPosition);
    if (Bucket* bucket = stageManager_->BucketAt(stageManager_->BucketIndexAt(world.x))) bucket->ShiftMover();
}

void GameStageManager::StageInputTouch::PointerDrag(const engine::PointerEvent&) {}

void GameStageManager::StageInputTouch::PointerUp(const engine::PointerEvent& eventData) {
    const engine::Vector3 world = ScreenToWorld(eventData.screenPosition);
    Bucket* bucket = stageManager_->BucketAt(stageManager_->BucketIndexAt(world.x));
    if (!bucket) return;
    // Above the bucket base the release means "down into the mover"; below it, "up from the mover".
    if (world.y >= GameStageManager::ConstDefine.bucketPosY()) {
        bucket->GestureDown();
    } else {
        bucket->GestureUp();
    }
}
