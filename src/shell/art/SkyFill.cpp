#include "shell/art/SkyFill.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shell/art/GameArt.h"
#include "shell/art/ResultArt.h"
#include "shell/art/UiKit.h"

namespace {

// The glow behind the middle of the board, as wide as the sky is high (drawn from a picture with
// this colour in its pixels: a full-screen picture drawn with a colour of its own would take the
// software renderer's slow blending).
constexpr engine::Color kGlow{0.55f, 0.60f, 1.0f, 0.07f};
// A sliver more than the area, so no edge pixel of the window is left unpainted.
constexpr float kBleed = 1.01f;

}  // namespace

float SkyFill::TileAspect() const {
    const engine::Vector2 s = GameArt::Instance().Background().WorldSize();
    return s.y > 0.0f ? s.x / s.y : 1.0f;
}

engine::Vector2 SkyFill::CurrentSize() const {
    if (camera_) {
        float left = 0, bottom = 0, w = 0, h = 0;
        camera_->VisibleWorldRect(left, bottom, w, h);
        return {w, h};
    }
    if (canvas_) {
        if (auto* rt = gameObject().GetComponent<engine::RectTransform>()) {
            const engine::Rect r = rt->rect();
            return {r.width, r.height};
        }
    }
    return fitted_;
}

void SkyFill::Update() {
    if (camera_) {
        const engine::Vector3 c = camera_->transform().Position();
        const engine::Vector3 at = transform().Position();
        if (std::abs(c.x - at.x) > 1e-5f || std::abs(c.y - at.y) > 1e-5f)
            transform().SetPosition({c.x, c.y, at.z});
    }
    const engine::Vector2 size = CurrentSize();
    if (std::abs(size.x - fitted_.x) > 1e-4f || std::abs(size.y - fitted_.y) > 1e-4f) Fit(size);
}

void SkyFill::Fit(engine::Vector2 size) {
    fitted_ = size;
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    const float h = size.y * kBleed;
    const float w = h * TileAspect();
    // An odd count, so one copy stands in the middle, as on a portrait screen.
    int n = static_cast<int>(std::ceil(size.x * kBleed / w));
    if (n % 2 == 0) ++n;
    n = std::clamp(n, 1, 63);
    const engine::Sprite& sky = GameArt::Instance().Background();
    while (static_cast<int>(copies_.size()) < n) {
        const std::string name = "Sky" + std::to_string(copies_.size());
        engine::GameObject* copy = nullptr;
        if (canvas_) {
            copy = UiKit::Node(&gameObject(), name, {w, h});
            UiKit::AddImage(copy, sky, engine::Color::White())->raycastTarget = false;
        } else {
            copy = &engine::CreateSpriteObject(&gameObject(), name, sky, {0, 0, 0})->gameObject();
        }
        copies_.push_back(copy);
    }
    if (glow_) glow_->SetSiblingIndex(static_cast<int>(gameObject().ChildCount()) - 1);
    const engine::Vector2 picture = sky.WorldSize();
    for (int i = 0; i < static_cast<int>(copies_.size()); ++i) {
        engine::GameObject* copy = copies_[static_cast<size_t>(i)];
        copy->SetActive(i < n);
        if (i >= n) continue;
        const float x = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * w;
        if (canvas_) {
            UiKit::RectOf(copy)->SetSize({w, h});
            UiKit::RectOf(copy)->SetAnchoredPosition({x, 0});
        } else {
            copy->transform().SetLocalPosition({x, 0, 0});
            // One scale for both sides: the stars stay round.
            const float s = h / picture.y;
            copy->transform().SetLocalScale({s, s, 1});
        }
    }
    if (glow_) {
        if (canvas_) {
            UiKit::RectOf(glow_)->SetSize({h, h});
        } else {
            const engine::Vector2 g = ResultArt::TintedGlow(kGlow).WorldSize();
            glow_->transform().SetLocalScale({h / g.x, h / g.y, 1});
        }
    }
    tiles_ = n;
}

SkyFill* BuildWorldSky(engine::Camera& camera, float z) {
    engine::GameObject* obj = engine::GameObject::Create("Sky");
    const engine::Vector3 c = camera.transform().Position();
    obj->transform().SetPosition({c.x, c.y, z});
    auto* sky = obj->AddComponent<SkyFill>();
    sky->camera_ = &camera;
    // The glow a little in front of the copies.
    engine::SpriteRenderer* glow =
        engine::CreateSpriteObject(obj, "Glow", ResultArt::TintedGlow(kGlow), {0, 0.6f, -0.01f});
    sky->glow_ = &glow->gameObject();
    sky->Fit(sky->CurrentSize());
    return sky;
}

SkyFill* BuildCanvasSky(engine::GameObject* parent) {
    engine::GameObject* obj = UiKit::Fill(parent, "Sky");
    obj->SetSiblingIndex(0);
    auto* sky = obj->AddComponent<SkyFill>();
    sky->canvas_ = true;
    engine::GameObject* glow = UiKit::Node(obj, "Glow", {100, 100}, {0, 60});
    UiKit::AddImage(glow, ResultArt::TintedGlow(kGlow), engine::Color::White())->raycastTarget = false;
    sky->glow_ = glow;
    sky->Fit(sky->CurrentSize());
    return sky;
}
