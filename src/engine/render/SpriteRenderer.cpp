/*
 * Turns a sprite into quads in a draw list: the rectangle is built around the pivot in local
 * units, and the draw helpers receive the transform along with it. Without a texture nothing is
 * added.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawHelpers.h"

namespace engine {

SceneDrawable::SortKey SpriteRenderer::DrawSortKey() const {
    return {transform().Position().z, sortingOrder, kSpriteTier};
}

void SpriteRenderer::AppendQuads(UiDrawList& list) {
    if (!sprite) return;
    const Transform& t = transform();
    const Vector2 localSize = LocalSize();
    const Vector2 pivot = sprite.pivot;
    // The pivot lands on the local origin: size 2 by 1 with pivot 0.5, 0.5 starts at -1, -0.5.
    const Rect local{-pivot.x * localSize.x, -pivot.y * localSize.y, localSize.x, localSize.y};
    if (drawMode == DrawMode::Sliced) {
        // The last argument is world units per pixel, 0.01 at the default 100.
        draw::Sliced(list, t, sprite, local, color, 1.0f / sprite.pixelsPerUnit);
    } else {
        draw::LocalQuad(list, t, sprite.texture, sprite.Rect(), local, color, flipX, flipY);
    }
}

SpriteRenderer* CreateSpriteObject(GameObject* parent, const std::string& name, const Sprite& sprite,
                                   Vector3 localPos) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->transform().SetLocalPosition(localPos);
    auto* sr = obj->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    return sr;
}

}  // namespace engine
