#pragma once
// Draws a sprite at its object's transform: centred on the sprite's pivot, scaled by the world
// scale, rotated about z, tinted by `color`. The world's drawing order is by depth: a smaller z is
// drawn in front of a larger one; at equal z a higher `sortingOrder` is in front, then the later
// made renderer.
//
//   auto* sr = ring->AddComponent<engine::SpriteRenderer>();
//   sr->sprite = ringSprite;
//   sr->color = engine::Color(1, 1, 1, 0.5f);
//
// Sliced mode draws a 9-slice sprite (its border) at `size` world units, keeping the corners.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Component, public SceneDrawable {
  public:
    enum class DrawMode { Simple, Sliced };

    Sprite sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    DrawMode drawMode = DrawMode::Simple;
    Vector2 size{1.0f, 1.0f};  // world units, for Sliced

    // The drawn size in world units before the transform's scale.
    Vector2 LocalSize() const { return drawMode == DrawMode::Sliced ? size : sprite.WorldSize(); }

    // Drawn by every camera, at its object's depth.
    bool IsDrawn() const override { return enabled(); }
    SortKey DrawSortKey() const override;
    void AppendQuads(UiDrawList& list) override;
};

class GameObject;

// A new object called `name` under `parent` (null: the scene's root) at `localPos`, drawing `sprite`.
SpriteRenderer* CreateSpriteObject(GameObject* parent, const std::string& name, const Sprite& sprite,
                                   Vector3 localPos);

}  // namespace engine
