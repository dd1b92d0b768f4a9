/*
 * Shrinks a label's font until the text fits its rectangle, remembering the text and size it last
 * fitted so that Update can skip unchanged frames.
 */
#include "shell/windows/FitText.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void FitText::Awake() {
    label_ = GetComponent<engine::Text>();
    if (label_ && maxFontSize <= 0.0f) maxFontSize = label_->fontSize;
}

void FitText::Update() {
    if (!label_) return;
    const engine::Vector2 size = label_->rectTransform().Size();
    if (done_ && label_->text == fitted_ && size == fittedSize_) return;
    Fit();
}

void FitText::Fit() {
    // Fit may be called before Awake has found the label.
    if (!label_) Awake();
    if (!label_) return;
    const engine::Vector2 box = label_->rectTransform().Size();
    float size = maxFontSize > 0.0f ? maxFontSize : label_->fontSize;
    // Starts again from the full size, so a shorter text can grow back.
    label_->fontSize = size;
    // Shrinks in small steps: a handful of measurements for the longest translations.
    while (size > minFontSize) {
        const engine::Vector2 need = label_->PreferredSize();
        if (need.x <= box.x + 0.5f && need.y <= box.y + 0.5f) break;
        // From 40 the steps are 36.8, then about 33.9; the clamp ends the loop at the floor even
        // if the text still overflows.
        size = std::max(minFontSize, size * 0.92f);
        label_->fontSize = size;
    }
    fitted_ = label_->text;
    fittedSize_ = box;
    done_ = true;
}
