#pragma once
// What draws: a drawable appends its quads to a draw list. The renderer knows no kinds of
// drawables; it only finds the scene drawables (sprites, particle effects, the root canvases) and
// asks each where it stands and what it draws.
//
//   class Halo : public engine::Component, public engine::SceneDrawable {
//       bool IsDrawn() const override { return enabled(); }
//       SortKey DrawSortKey() const override { return {transform().Position().z, 0, kSpriteTier}; }
//       void AppendQuads(engine::UiDrawList& list) override { list.AddRect(...); }
//   };

#include "engine/core/Math.h"

namespace engine {

class Camera;
class UiDrawList;

class Drawable {
  public:
    virtual ~Drawable() = default;
    // Adds this frame's quads to the list, in drawing order (later quads over earlier ones).
    virtual void AppendQuads(UiDrawList& list) = 0;
};

// A drawable drawn in one colour of its own, which animations may change channel by channel (the
// widgets).
class ColoredDrawable : public Drawable {
  public:
    virtual Color& AnimatedColor() = 0;
};

// A drawable the frame planner finds in the scene by itself.
class SceneDrawable : public Drawable {
  public:
    // World: drawn by the cameras, sorted by depth with the rest of the world. Overlay: drawn over
    // every camera's picture, in the screen's pixels.
    enum class Layer { World, Overlay };

    // At equal depth and order, sprites are drawn first, then particle effects, then the widgets
    // standing in the world.
    static constexpr int kSpriteTier = 0;
    static constexpr int kEffectTier = 1;
    static constexpr int kWidgetTier = 2;

    // A larger z is further away (drawn first); at equal z a higher order is in front; then the
    // tier; then the order the scene made them in.
    struct SortKey {
        float z = 0.0f;
        int order = 0;
        int tier = kSpriteTier;
    };

    // Whether it takes part in this frame at all.
    virtual bool IsDrawn() const = 0;
    virtual Layer DrawLayer() const { return Layer::World; }
    // For the world layer: whether this camera draws it.
    virtual bool DrawnBy(const Camera& camera) const {
        (void)camera;
        return true;
    }
    virtual SortKey DrawSortKey() const = 0;
    // Fits itself to the screen's size as it stands (Screen), before it is drawn.
    virtual void LayOutForScreen() {}
};

}  // namespace engine
