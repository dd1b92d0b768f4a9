/*
 * Looks up a ring type's image and colour by id, with a fallback for ids outside either list.
 */
#include "stage/GameStageResourceManager.h"

#include "stage/StageController.h"

const engine::Sprite& GameStageResourceManager::GetTorusImage(int typeId) const {
    // Tested before the range check, so the special id never indexes the list.
    if (typeId == StageController::ConstDefine.specialTorusId) return specialTorus;
    if (typeId >= 0 && typeId < static_cast<int>(torusImages.size()))
        return torusImages[static_cast<size_t>(typeId)];
    return errorImage;
}

engine::Color GameStageResourceManager::GetTorusColor(int typeId) const {
    if (typeId >= 0 && typeId < static_cast<int>(torusColors.size()))
        return torusColors[static_cast<size_t>(typeId)];
    return engine::Color::White();
}
