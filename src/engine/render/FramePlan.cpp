#include "engine/render/FramePlan.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/FrameDiff.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// One drawable's quads in a camera's list, with the key it sorts by.
struct WorldItem {
    SceneDrawable::SortKey key;
    size_t seq = 0;
    size_t first = 0;
    size_t count = 0;
};

// A stable sort that allocates nothing for the few items a frame sorts (std::stable_sort takes a
// buffer from the heap on every call); many items go to std::stable_sort.
template <class T, class Less>
void StableSort(std::vector<T>& v, Less less) {
    if (v.size() > 64) {
        std::stable_sort(v.begin(), v.end(), less);
        return;
    }
    for (size_t i = 1; i < v.size(); ++i) {
        T item = std::move(v[i]);
        size_t j = i;
        for (; j > 0 && less(item, v[j - 1]); --j) v[j] = std::move(v[j - 1]);
        v[j] = std::move(item);
    }
}

// A pass made empty for the next frame; its lists keep their room.
void Reset(Pass& pass) {
    pass.target = nullptr;
    pass.clear = false;
    pass.clearColor = {};
    pass.w = pass.h = 0;
    pass.list.Reset();
    pass.spans.clear();
    // The placements and hashes stay with what they were made from, for the next placing.
}

void CameraPass(Pass& pass, Camera& cam, const std::vector<SceneDrawable*>& drawables,
                std::vector<WorldItem>& items) {
    Reset(pass);
    pass.target = cam.targetTexture;
    pass.clear = cam.clearColor;
    pass.clearColor = cam.backgroundColor;
    pass.w = cam.pixelWidth();
    pass.h = cam.pixelHeight();
    UiDrawList& list = pass.list;
    list.pixelsPerUnit = 1.0f / cam.UnitsPerPixel();
    Camera* c = &cam;
    list.toScreen = [c](Vector3 p) { return c->WorldToScreenPoint(p); };
    items.clear();
    for (SceneDrawable* d : drawables) {
        if (d->DrawLayer() != SceneDrawable::Layer::World || !d->DrawnBy(cam)) continue;
        WorldItem it;
        it.key = d->DrawSortKey();
        it.seq = items.size();
        it.first = list.quads.size();
        d->AppendQuads(list);
        it.count = list.quads.size() - it.first;
        if (it.count) items.push_back(it);
    }
    // Far first: a larger z is further away, so a smaller z ends up in front.
    StableSort(items, [](const WorldItem& a, const WorldItem& b) {
        if (a.key.z != b.key.z) return a.key.z > b.key.z;
        if (a.key.order != b.key.order) return a.key.order < b.key.order;
        if (a.key.tier != b.key.tier) return a.key.tier < b.key.tier;
        return a.seq < b.seq;
    });
    for (const WorldItem& it : items) pass.spans.emplace_back(it.first, it.count);
}

void OverlayPass(Pass& pass, const std::vector<SceneDrawable*>& drawables, int w, int h, bool clearFirst,
                 std::vector<std::pair<SceneDrawable::SortKey, SceneDrawable*>>& overlays) {
    Reset(pass);
    pass.clear = clearFirst;
    pass.clearColor = {0, 0, 0, 1};
    pass.w = w;
    pass.h = h;
    pass.list.pixelsPerUnit = 1.0f;
    pass.list.toScreen = [h](Vector3 p) { return Vector2{p.x, static_cast<float>(h) - p.y}; };
    overlays.clear();
    for (SceneDrawable* d : drawables)
        if (d->DrawLayer() == SceneDrawable::Layer::Overlay) overlays.emplace_back(d->DrawSortKey(), d);
    StableSort(overlays, [](const auto& a, const auto& b) {
        if (a.first.order != b.first.order) return a.first.order < b.first.order;
        return a.first.tier < b.first.tier;
    });
    for (const auto& [key, d] : overlays) d->AppendQuads(pass.list);
    pass.spans.emplace_back(0, pass.list.quads.size());
}

// What planning needs from frame to frame, kept so a frame allocates nothing once the lists have
// grown to the scene's size.
struct Scratch {
    std::vector<SceneDrawable*> drawables;
    std::vector<Camera*> cameras;
    std::vector<WorldItem> items;
    std::vector<std::pair<SceneDrawable::SortKey, SceneDrawable*>> overlays;
};

}  // namespace

void PlaceQuads(Pass& p, bool resampling) {
    const size_t n = p.list.quads.size();
    p.placed.resize(n);
    p.hashes.resize(n);
    // The last placing's quads count only on a pass of the same size and resampling.
    const bool sameScreen = p.placedW == p.w && p.placedH == p.h && p.placedResampling == resampling;
    const size_t known = sameScreen ? p.placedFrom.size() : 0;
    p.placedFrom.resize(n);
    p.placedW = p.w;
    p.placedH = p.h;
    p.placedResampling = resampling;
    for (size_t i = 0; i < n; ++i) {
        const ScreenQuad& q = p.list.quads[i];
        Pass::PlacedFrom from;
        if (const Texture* t = q.texture.get()) {
            from.texture = t;
            from.version = t->version();
            from.texW = t->width();
            from.texH = t->height();
        }
        from.src = q.src;
        from.cx = q.cx;
        from.cy = q.cy;
        from.w = q.w;
        from.h = q.h;
        from.angleDeg = q.angleDeg;
        from.color = q.color;
        from.clip = q.clip >= 0 ? p.list.clips[static_cast<size_t>(q.clip)] : RectInt{};
        from.flags = static_cast<uint8_t>((q.flipX ? 1 : 0) | (q.flipY ? 2 : 0) | (q.steadySize ? 4 : 0) |
                                          (q.clip >= 0 ? 8 : 0));
        if (i < known && p.placedFrom[i] == from) continue;  // placed and hashed as last time
        p.placed[i] = PlaceQuad(q, p.list, p.w, p.h, resampling);
        p.hashes[i] = QuadHash(q, p.list);
        p.placedFrom[i] = from;
    }
}

void PlanFrame(std::vector<Pass>& passes, int screenW, int screenH, bool resampling) {
    static Scratch scratch;
    std::vector<SceneDrawable*>& drawables = scratch.drawables;
    drawables.clear();
    Runtime* rt = Runtime::Current();
    if (rt) {
        for (const Runtime::TypedComponent& m : rt->ComponentsOfType<SceneDrawable>()) {
            if (!m.component->gameObject().activeInHierarchy()) continue;
            auto* d = static_cast<SceneDrawable*>(m.cast);
            if (d->IsDrawn()) drawables.push_back(d);
        }
    }
    std::vector<Camera*>& cameras = scratch.cameras;
    cameras.clear();
    if (rt) {
        for (const Runtime::TypedComponent& m : rt->ComponentsOfType<Camera>()) {
            if (!m.component->gameObject().activeInHierarchy()) continue;
            auto* c = static_cast<Camera*>(m.cast);
            if (c->enabled()) cameras.push_back(c);
        }
    }
    StableSort(cameras, [](Camera* a, Camera* b) {
        if ((a->targetTexture != nullptr) != (b->targetTexture != nullptr))
            return a->targetTexture != nullptr;
        return a->depth < b->depth;
    });
    size_t used = 0;
    auto next = [&]() -> Pass& {
        if (used == passes.size()) passes.emplace_back();
        return passes[used++];
    };
    bool screenLaidOut = false;
    auto layOutAll = [&] {
        for (SceneDrawable* d : drawables) d->LayOutForScreen();
    };
    for (Camera* cam : cameras) {
        if (cam->targetTexture) {
            // What stands in front of this camera is laid out for its picture's size.
            Screen::SetSize(cam->targetTexture->width(), cam->targetTexture->height());
            for (SceneDrawable* d : drawables)
                if (d->DrawLayer() == SceneDrawable::Layer::World && d->DrawnBy(*cam)) d->LayOutForScreen();
            CameraPass(next(), *cam, drawables, scratch.items);
            Screen::SetSize(screenW, screenH);
            continue;
        }
        if (!screenLaidOut) {
            layOutAll();
            screenLaidOut = true;
        }
        CameraPass(next(), *cam, drawables, scratch.items);
    }
    if (!screenLaidOut) layOutAll();
    OverlayPass(next(), drawables, screenW, screenH, !screenLaidOut, scratch.overlays);
    passes.resize(used);
    for (Pass& p : passes) PlaceQuads(p, resampling);
}

void ReleasePasses(std::vector<Pass>& passes) {
    for (Pass& p : passes) Reset(p);
}

std::vector<Pass> PlanFrame(int screenW, int screenH, bool resampling) {
    std::vector<Pass> passes;
    PlanFrame(passes, screenW, screenH, resampling);
    return passes;
}

}  // namespace engine
