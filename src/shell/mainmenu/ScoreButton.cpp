/*
 * Shows a best score under the key's name, or hides it and centres the name.
 */
#include "shell/mainmenu/ScoreButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "shell/GameManager.h"

void ScoreButton::SetScore(int score) {
    // Zero and negative scores count as no score yet.
    const bool hasScore = score > 0;
    if (caption_) {
        engine::Transform& t = caption_->transform();
        const engine::Vector3 p = t.LocalPosition();
        t.SetLocalPosition({p.x, hasScore ? kCaptionWithScoreY : 0.0f, p.z});
    }
    if (!scoreText_) return;
    scoreText_->gameObject().SetActive(hasScore);
    if (hasScore) scoreText_->text = GameManager::ConvIntToCommaString(score);
}
