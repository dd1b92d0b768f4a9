#pragma once
// The root of a screen's widgets, measured in canvas units. The canvas scales so that its
// reference resolution (720 by 1280 by default) always fits the screen: a wider or narrower screen
// shows more canvas at the sides or at the top and bottom. Its own RectTransform covers the whole
// screen, so children anchored to its edges stick to the screen's edges.
//
//   ScreenSpaceOverlay: drawn over the world after every camera, higher sortingOrder on top.
//   ScreenSpaceCamera:  placed in the world in front of `worldCamera` (the main camera when null)
//                       at depth `planeZ`, so it sorts with sprites by z (a canvas at z 10 lies
//                       behind rings at z -2). One canvas unit is one hundredth of a world unit at
//                       the reference shape, and canvas (0, 0) is the camera's centre.
//
// Widgets draw in hierarchy order: later siblings over earlier ones, children over parents. A root
// canvas (one with no canvas above it) is what the renderer finds and draws; it draws its widgets.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Drawable.h"

namespace engine {

class Camera;
class DrawState;
class RectTransform;

class Canvas : public Component, public SceneDrawable {
  public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    Vector2 referenceResolution{720.0f, 1280.0f};
    Camera* worldCamera = nullptr;
    float planeZ = 0.0f;

    RectTransform& rectTransform();
    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The camera a ScreenSpaceCamera canvas stands in front of (null for overlays).
    Camera* ViewCamera() const;

    // Sizes the canvas to the screen and places it; also lays out its widgets (grids, anchors).
    void Layout();

    // Between this canvas's "world" (world units for a camera canvas; screen pixels with y up
    // for an overlay) and screen pixels (origin top-left).
    Vector2 CanvasWorldToScreen(Vector3 p) const;
    Vector3 ScreenToCanvasWorld(Vector2 screen_px) const;

    // For the renderer: an enabled root canvas is drawn, an overlay over every camera, a camera
    // canvas by its camera at `planeZ` with the world.
    bool IsDrawn() const override;
    Layer DrawLayer() const override;
    bool DrawnBy(const Camera& camera) const override;
    SortKey DrawSortKey() const override;
    // A canvas keeps the quads it drew with the state of every widget they were made from
    // (DrawState): while that state stays the same from frame to frame (during play nearly every
    // widget stands still), the layout is skipped and the kept quads are drawn again.
    void LayOutForScreen() override;
    void AppendQuads(UiDrawList& list) override;

    // Frames in which this canvas drew its kept quads (for tests and benchmarks).
    uint64_t KeptFrames() const { return keptFrames_; }
    // Off: every canvas lays out and draws every widget each frame (tests compare the two).
    static void SetKeepingQuads(bool on) { keepQuads_ = on; }

  protected:
    void Awake() override;
    // A canvas switched off lets go of the quads it kept.
    void OnDisable() override;

  private:
    struct Kept;
    void WriteState(DrawState& state);
    void AppendWidgets(UiDrawList& list);

    RectTransform* rect_ = nullptr;
    std::unique_ptr<Kept> kept_;
    uint64_t keptFrames_ = 0;
    static inline bool keepQuads_ = true;
};

}  // namespace engine
