#include "engine/render/Display.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <string>

#include "engine/anim/ParticleEmitter.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawHelpers.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"

namespace engine {
namespace {

Display* g_display = nullptr;

std::shared_ptr<Texture> WhiteTexture() {
    static std::shared_ptr<Texture> white = [] {
        auto t = Texture::Create(4, 4, "white");
        t->Fill(Color::White());
        return t;
    }();
    return white;
}

// One thing the world draws at a depth: its quads, in order.
struct WorldItem {
    float z = 0;
    int order = 0;
    size_t seq = 0;
    size_t first = 0;
    size_t count = 0;
};

void CollectCanvas(GameObject& o, UiDrawList& list) {
    if (!o.activeInHierarchy()) return;
    for (Graphic* g : o.GetComponents<Graphic>())
        if (g->enabled()) g->Draw(list);
    bool clipped = false;
    if (auto* sa = o.GetComponent<ScrollArea>(); sa && sa->enabled()) {
        if (auto* rt = o.GetComponent<RectTransform>()) {
            const auto c = rt->GetWorldCorners();
            list.PushClip(c[0], c[2]);
            clipped = true;
        }
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) CollectCanvas(*o.GetChild(i), list);
    if (clipped) list.PopClip();
}

bool IsRootCanvas(Canvas* c) {
    GameObject* p = c->gameObject().parent();
    return !(p && p->GetComponentInParent<Canvas>());
}

bool g_softwareRenderer = false;

RectInt Intersect(const RectInt& a, const RectInt& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

RectInt Union(const RectInt& a, const RectInt& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Contains(const RectInt& outer, const RectInt& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

int64_t Area(const RectInt& r) { return r.Empty() ? 0 : static_cast<int64_t>(r.w) * r.h; }

// Where and how one quad lands on the screen.
struct Placement {
    bool visible = false;
    bool rotated = false;
    bool plainRect = false;  // an untextured, unrotated rectangle
    bool exact = false;      // its pixels do not depend on what part of it is drawn (1:1 copies, fills)
    bool resample = false;   // drawn from a copy resampled to its size on screen
    RectInt src;             // texture pixels
    int x0 = 0, y0 = 0, iw = 0, ih = 0;
    RectInt box;             // every screen pixel it may touch, clipped
};

Placement Place(const ScreenQuad& q, const UiDrawList& list, int screenW, int screenH) {
    Placement p;
    // Skip what lies wholly off the screen (rotation can only grow the box by sqrt 2).
    const float reach = (q.angleDeg == 0.0f ? 0.5f : 0.71f) * std::max(q.w, q.h);
    if (q.cx + reach < 0 || q.cy + reach < 0 || q.cx - reach > screenW || q.cy - reach > screenH) return p;
    p.rotated = q.angleDeg != 0.0f || q.flipX || q.flipY;
    p.plainRect = !q.texture && !p.rotated;
    if (p.plainRect) {
        const int x0 = static_cast<int>(std::floor(q.cx - q.w * 0.5f)), y0 = static_cast<int>(std::floor(q.cy - q.h * 0.5f));
        const int x1 = static_cast<int>(std::ceil(q.cx + q.w * 0.5f)), y1 = static_cast<int>(std::ceil(q.cy + q.h * 0.5f));
        p.box = {x0, y0, x1 - x0, y1 - y0};
        p.exact = true;
    } else {
        const int texW = q.texture ? q.texture->width() : 4, texH = q.texture ? q.texture->height() : 4;
        p.src = q.texture ? q.src : RectInt{};
        if (p.src.Empty()) p.src = {0, 0, texW, texH};
        // Pixel-exact placement: the software renderer then copies without scaling.
        p.x0 = static_cast<int>(std::lround(q.cx - q.w * 0.5f));
        p.y0 = static_cast<int>(std::lround(q.cy - q.h * 0.5f));
        p.iw = static_cast<int>(std::lround(q.cx + q.w * 0.5f)) - p.x0;
        p.ih = static_cast<int>(std::lround(q.cy + q.h * 0.5f)) - p.y0;
        if (p.iw <= 0 || p.ih <= 0) return p;
        if (!p.rotated) {
            const bool sameSize = p.iw == p.src.w && p.ih == p.src.h;
            p.resample = g_softwareRenderer && q.texture && q.steadySize && !sameSize && p.iw * p.ih >= 256 && p.iw <= 4096 &&
                         p.ih <= 4096;
            p.exact = sameSize || p.resample;
            p.box = {p.x0, p.y0, p.iw, p.ih};
        } else {
            const float half = 0.5f * std::sqrt(q.w * q.w + q.h * q.h);
            const int x0 = static_cast<int>(std::floor(q.cx - half)) - 1, y0 = static_cast<int>(std::floor(q.cy - half)) - 1;
            const int x1 = static_cast<int>(std::ceil(q.cx + half)) + 1, y1 = static_cast<int>(std::ceil(q.cy + half)) + 1;
            p.box = {x0, y0, x1 - x0, y1 - y0};
        }
    }
    p.box = Intersect(p.box, {0, 0, screenW, screenH});
    if (q.clip >= 0) p.box = Intersect(p.box, list.clips[static_cast<size_t>(q.clip)]);
    p.visible = !p.box.Empty();
    return p;
}

// Draws quads [first, first + count) of the list, placed as `placed` says (one entry a quad); with
// a region, only what falls inside it.
void DrawQuads(SDL_Renderer* r, const UiDrawList& list, const std::vector<Placement>& placed, size_t first, size_t count,
               int screenW, int screenH, const RectInt* region = nullptr) {
    bool clipSet = false;
    RectInt currentClip;
    auto setClip = [&](bool want, const RectInt& c) {
        if (want == clipSet && (!want || c == currentClip)) return;
        if (want) {
            const SDL_Rect rc{c.x, c.y, c.w, c.h};
            SDL_RenderSetClipRect(r, &rc);
        } else {
            SDL_RenderSetClipRect(r, nullptr);
        }
        clipSet = want;
        currentClip = c;
    };
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (size_t i = first; i < first + count; ++i) {
        const ScreenQuad& q = list.quads[i];
        const Placement& p = placed[i];
        if (!p.visible) continue;
        if (region) {
            if (Intersect(p.box, *region).Empty()) continue;
            setClip(true, q.clip >= 0 ? Intersect(list.clips[static_cast<size_t>(q.clip)], *region) : *region);
        } else if (q.clip >= 0) {
            setClip(true, list.clips[static_cast<size_t>(q.clip)]);
        } else {
            setClip(false, {});
        }
        if (p.plainRect) {
            // A plain rectangle needs no texture at all.
            SDL_SetRenderDrawColor(r, byte(q.color.r), byte(q.color.g), byte(q.color.b), byte(q.color.a));
            const SDL_FRect rect{q.cx - q.w * 0.5f, q.cy - q.h * 0.5f, q.w, q.h};
            SDL_RenderFillRectF(r, &rect);
            continue;
        }
        std::shared_ptr<Texture> tex = q.texture ? q.texture : WhiteTexture();
        RectInt srcRect = p.src;
        SDL_Texture* t = nullptr;
        SDL_Rect dst{p.x0, p.y0, p.iw, p.ih};
        if (p.resample) {
            // Only the part on the screen is resampled (the sky reaches past every edge).
            const RectInt seen = Intersect({p.x0, p.y0, p.iw, p.ih}, {0, 0, screenW, screenH});
            const RectInt window{seen.x - p.x0, seen.y - p.y0, seen.w, seen.h};
            if ((t = tex->ResampledGpuTexture(r, srcRect, p.iw, p.ih, window))) {
                srcRect = {0, 0, seen.w, seen.h};
                dst = {seen.x, seen.y, seen.w, seen.h};
            }
        }
        if (!t) t = tex->GpuTexture(r);
        if (!t) continue;
        SDL_SetTextureColorMod(t, byte(q.color.r), byte(q.color.g), byte(q.color.b));
        SDL_SetTextureAlphaMod(t, byte(q.color.a));
        const SDL_Rect src{srcRect.x, srcRect.y, srcRect.w, srcRect.h};
        if (!p.rotated) {
            SDL_RenderCopy(r, t, &src, &dst);
        } else {
            const SDL_FRect dst{q.cx - q.w * 0.5f, q.cy - q.h * 0.5f, q.w, q.h};
            const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyExF(r, t, &src, &dst, q.angleDeg, nullptr, static_cast<SDL_RendererFlip>(flip));
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
}

UiDrawList CameraList(Camera& cam) {
    UiDrawList list;
    list.pixelsPerUnit = 1.0f / cam.UnitsPerPixel();
    Camera* c = &cam;
    list.toScreen = [c](Vector3 p) { return c->WorldToScreenPoint(p); };
    return list;
}

void AddSprite(UiDrawList& list, SpriteRenderer& sr) {
    if (!sr.sprite) return;
    const Transform& t = sr.transform();
    const Vector2 size = sr.LocalSize();
    const Vector2 pivot = sr.sprite.pivot;
    const Rect local{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    if (sr.drawMode == SpriteRenderer::DrawMode::Sliced) {
        draw::Sliced(list, t, sr.sprite, local, sr.color, 1.0f / sr.sprite.pixelsPerUnit);
    } else {
        draw::LocalQuad(list, t, sr.sprite.texture, sr.sprite.Rect(), local, sr.color, sr.flipX, sr.flipY);
    }
}

void AddParticles(UiDrawList& list, ParticleEmitter& pe) {
    for (const auto& p : pe.particles()) {
        const float u = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float size = p.size * (1.0f + (pe.endSizeFactor - 1.0f) * u);
        const Color c{pe.startColor.r + (pe.endColor.r - pe.startColor.r) * u,
                      pe.startColor.g + (pe.endColor.g - pe.startColor.g) * u,
                      pe.startColor.b + (pe.endColor.b - pe.startColor.b) * u,
                      pe.startColor.a + (pe.endColor.a - pe.startColor.a) * u};
        const size_t before = list.quads.size();
        list.AddQuad(pe.sprite.texture, pe.sprite.Rect(), p.position, {size, size}, p.rotation, c);
        if (list.quads.size() > before) list.quads.back().steadySize = false;
    }
}

// One camera's picture (or the overlays): what to clear to and the quads in drawing order.
struct Pass {
    RenderTexture* target = nullptr;
    bool clear = false;
    Color clearColor;
    int w = 0, h = 0;
    UiDrawList list;
    std::vector<std::pair<size_t, size_t>> spans;  // quads to draw, in order
    std::vector<Placement> placed;                 // where each quad of the list lands
};

// Places every quad of the pass once, for recording and drawing alike.
void PlaceQuads(Pass& p) {
    p.placed.clear();
    p.placed.reserve(p.list.quads.size());
    for (const ScreenQuad& q : p.list.quads) p.placed.push_back(Place(q, p.list, p.w, p.h));
}

Pass CameraPass(Camera& cam, const std::vector<Canvas*>& canvases) {
    Pass pass;
    pass.target = cam.targetTexture;
    pass.clear = cam.clearColor;
    pass.clearColor = cam.backgroundColor;
    pass.w = cam.pixelWidth();
    pass.h = cam.pixelHeight();
    pass.list = CameraList(cam);
    UiDrawList& list = pass.list;
    std::vector<WorldItem> items;
    size_t seq = 0;
    auto add = [&](float z, int order, auto&& emit) {
        WorldItem it;
        it.z = z;
        it.order = order;
        it.seq = seq++;
        it.first = list.quads.size();
        emit();
        it.count = list.quads.size() - it.first;
        if (it.count) items.push_back(it);
    };
    for (SpriteRenderer* sr : FindObjectsOfType<SpriteRenderer>()) {
        if (!sr->enabled()) continue;
        add(sr->transform().Position().z, sr->sortingOrder, [&] { AddSprite(list, *sr); });
    }
    for (ParticleEmitter* pe : FindObjectsOfType<ParticleEmitter>()) {
        if (!pe->enabled() || pe->particles().empty()) continue;
        add(pe->transform().Position().z, 0, [&] { AddParticles(list, *pe); });
    }
    for (Canvas* c : canvases) {
        if (c->renderMode != Canvas::RenderMode::ScreenSpaceCamera || c->ViewCamera() != &cam) continue;
        add(c->planeZ, c->sortingOrder, [&] {
            for (size_t i = 0; i < c->gameObject().ChildCount(); ++i) CollectCanvas(*c->gameObject().GetChild(i), list);
            for (Graphic* g : c->gameObject().GetComponents<Graphic>())
                if (g->enabled()) g->Draw(list);
        });
    }
    // Far first: a larger z is further away, so a smaller z ends up in front.
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.z != b.z) return a.z > b.z;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });
    for (const WorldItem& it : items) pass.spans.emplace_back(it.first, it.count);
    return pass;
}

Pass OverlayPass(std::vector<Canvas*> canvases, int w, int h, bool clearFirst) {
    Pass pass;
    pass.clear = clearFirst;
    pass.clearColor = {0, 0, 0, 1};
    pass.w = w;
    pass.h = h;
    pass.list.pixelsPerUnit = 1.0f;
    pass.list.toScreen = [h](Vector3 p) { return Vector2{p.x, static_cast<float>(h) - p.y}; };
    std::erase_if(canvases, [](Canvas* c) { return c->renderMode != Canvas::RenderMode::ScreenSpaceOverlay; });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases) CollectCanvas(c->gameObject(), pass.list);
    pass.spans.emplace_back(0, pass.list.quads.size());
    return pass;
}

// ---- partial redraw ------------------------------------------------------------------------------

uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Everything that decides a quad's pixels.
uint64_t QuadHash(const ScreenQuad& q, const UiDrawList& list) {
    uint64_t h = 1469598103934665603ull;
    const Texture* t = q.texture.get();
    const uint64_t version = t ? t->version() : 0;
    h = Fnv(h, &t, sizeof t);
    h = Fnv(h, &version, sizeof version);
    const float f[] = {q.cx, q.cy, q.w, q.h, q.angleDeg, q.color.r, q.color.g, q.color.b, q.color.a};
    h = Fnv(h, f, sizeof f);
    RectInt clip{-1, -1, -1, -1};
    if (q.clip >= 0) clip = list.clips[static_cast<size_t>(q.clip)];
    const int n[] = {q.src.x, q.src.y, q.src.w, q.src.h, q.flipX, q.flipY, q.steadySize, clip.x, clip.y, clip.w, clip.h};
    return Fnv(h, n, sizeof n);
}

}  // namespace

// What one drawn frame put on the screen: how its passes begin, and its visible quads in order.
struct DrawnFrame {
    uint64_t structure = 0;
    int w = 0, h = 0;
    bool partialPossible = false;  // every pass draws to the screen and the first one clears it
    uint64_t fingerprint = 0;      // equal fingerprints draw equal pictures
    std::vector<uint64_t> hashes;
    std::vector<RectInt> boxes;
    std::vector<bool> exact;
};

namespace {

DrawnFrame RecordFrame(const std::vector<Pass>& passes, int w, int h) {
    DrawnFrame f;
    f.w = w;
    f.h = h;
    f.partialPossible = !passes.empty() && passes.front().clear;
    uint64_t s = 1469598103934665603ull;
    for (const Pass& p : passes) {
        if (p.target) f.partialPossible = false;
        s = Fnv(s, &p.target, sizeof p.target);
        s = Fnv(s, &p.clear, sizeof p.clear);
        if (p.clear) s = Fnv(s, &p.clearColor, sizeof p.clearColor);
        s = Fnv(s, &p.w, sizeof p.w);
        s = Fnv(s, &p.h, sizeof p.h);
        for (const auto& [first, count] : p.spans) {
            for (size_t i = first; i < first + count; ++i) {
                const ScreenQuad& q = p.list.quads[i];
                const Placement& pl = p.placed[i];
                if (!pl.visible) continue;
                f.hashes.push_back(QuadHash(q, p.list));
                f.boxes.push_back(pl.box);
                f.exact.push_back(pl.exact);
            }
        }
    }
    f.structure = s;
    f.fingerprint = Fnv(s, f.hashes.data(), f.hashes.size() * sizeof(uint64_t));
    return f;
}

// The screen areas where `now` differs from `before`. A quad found in both frames, in the same
// order relative to the other such quads, leaves its pixels as they were; every other quad, gone or
// new, marks its box. Empty when nothing changed.
std::vector<RectInt> ChangedAreas(const DrawnFrame& before, const DrawnFrame& now) {
    std::unordered_map<uint64_t, std::vector<uint32_t>> earlier;
    earlier.reserve(before.hashes.size());
    for (uint32_t i = 0; i < before.hashes.size(); ++i) earlier[before.hashes[i]].push_back(i);
    std::unordered_map<uint64_t, size_t> used;
    std::vector<bool> keptBefore(before.hashes.size(), false);
    std::vector<RectInt> areas;
    int64_t lastKept = -1;
    for (size_t i = 0; i < now.hashes.size(); ++i) {
        bool kept = false;
        if (auto it = earlier.find(now.hashes[i]); it != earlier.end()) {
            size_t& next = used[now.hashes[i]];
            while (next < it->second.size() && static_cast<int64_t>(it->second[next]) <= lastKept) ++next;
            if (next < it->second.size()) {
                lastKept = it->second[next];
                keptBefore[it->second[next]] = true;
                ++next;
                kept = true;
            }
        }
        if (!kept) areas.push_back(now.boxes[i]);
    }
    for (size_t i = 0; i < before.hashes.size(); ++i)
        if (!keptBefore[i]) areas.push_back(before.boxes[i]);
    return areas;
}

// Few rectangles covering the areas: overlapping or nearby ones merge, then the closest pairs
// until at most `maxCount` remain.
std::vector<RectInt> MergeAreas(std::vector<RectInt> rects, size_t maxCount) {
    std::erase_if(rects, [](const RectInt& r) { return r.Empty(); });
    constexpr int64_t kSlack = 32 * 32;
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size();) {
                const RectInt u = Union(rects[i], rects[j]);
                if (Area(u) <= Area(rects[i]) + Area(rects[j]) + kSlack) {
                    rects[i] = u;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                } else {
                    ++j;
                }
            }
        }
    }
    while (rects.size() > maxCount) {
        size_t bi = 0, bj = 1;
        int64_t best = INT64_MAX;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const int64_t growth = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
                if (growth < best) best = growth, bi = i, bj = j;
            }
        rects[bi] = Union(rects[bi], rects[bj]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    return rects;
}

// A scaled or rotated picture is redrawn whole: drawing only part of it could sample its pixels
// slightly differently from the rest still on screen.
RectInt GrowOverInexact(RectInt area, const DrawnFrame& now) {
    for (bool grown = true; grown;) {
        grown = false;
        for (size_t i = 0; i < now.boxes.size(); ++i) {
            if (now.exact[i] || Intersect(now.boxes[i], area).Empty() || Contains(area, now.boxes[i])) continue;
            area = Union(area, now.boxes[i]);
            grown = true;
        }
    }
    return area;
}

void ExecutePasses(SDL_Renderer* r, std::vector<Pass>& passes) {
    for (Pass& p : passes) {
        SDL_Texture* target = nullptr;
        if (p.target) {
            target = p.target->Target(r);
            if (!target) continue;
        }
        SDL_SetRenderTarget(r, target);
        if (p.clear) {
            const Color bg = p.clearColor;
            SDL_SetRenderDrawColor(r, static_cast<Uint8>(bg.r * 255), static_cast<Uint8>(bg.g * 255),
                                   static_cast<Uint8>(bg.b * 255), static_cast<Uint8>(bg.a * 255));
            SDL_RenderClear(r);
        }
        for (const auto& [first, count] : p.spans) DrawQuads(r, p.list, p.placed, first, count, p.w, p.h);
        if (p.target) {
            p.target->MarkDrawn();
            SDL_SetRenderTarget(r, nullptr);
        }
    }
}

bool UsesSoftwareGl(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name) return false;
    const std::string name = info.name;
    if (name.rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned char* text = getString(0x1F01);  // GL_RENDERER
    if (!text) return false;
    const std::string gl(reinterpret_cast<const char*>(text));
    return gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos ||
           gl.find("SwiftShader") != std::string::npos;
}

}  // namespace

Display::Display() = default;

Display::~Display() { Close(); }

Display* Display::Current() { return g_display; }

bool Display::Open(Application& app, std::string title) {
    DisplayOptions o;
    o.headless = app.Headless();
    o.title = std::move(title);
    if (o.headless) {
        o.width = Screen::kReferenceWidth;
        o.height = Screen::kReferenceHeight;
        o.vsync = false;
        o.drawEveryFrame = false;
    }
    return Open(app.GetRuntime(), o);
}

bool Display::Open(Runtime& runtime, const DisplayOptions& options) {
    Close();
    options_ = options;
    if (options_.headless) {
        // The offscreen driver needs no display; its window is a plain surface.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Plain memory frames: no GL library is probed for the window's surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot start the video: ") + SDL_GetError());
        return false;
    }
    ownsVideo_ = true;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (!options_.headless) flags |= SDL_WINDOW_RESIZABLE;
    else flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, flags);
    if (!window_) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        Close();
        return false;
    }
    if (!options_.headless) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    }
    if (renderer_ && UsesSoftwareGl(renderer_)) {
        // A GL rasterised on the processor costs far more than SDL's own software drawing.
        Log::Info("OpenGL runs in software here: drawing with SDL's software renderer.");
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (!renderer_) {
        // Present the software picture straight to the window, not through a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        Log::Error(std::string("Cannot make a renderer: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    g_softwareRenderer = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // Pictures in the screen's own channel order blend fastest.
    Texture::SetGpuFormat(SDL_PIXELFORMAT_ARGB8888);
    g_display = this;
    UpdateSize();
    runtime_ = &runtime;
    Input::Attach();
    Input::SetPump(&Display::PumpCurrent);
    renderSubscription_ = runtime.renderPhase.Subscribe([this] {
        if (!options_.drawEveryFrame && !frameRequested_) return;
        frameRequested_ = false;
        RenderFrame();
    });
    return true;
}

void Display::Close() {
    if (runtime_ && Runtime::Current() == runtime_) runtime_->renderPhase.Unsubscribe(renderSubscription_);
    runtime_ = nullptr;
    if (g_display == this) {
        g_display = nullptr;
        Input::SetPump(nullptr);
    }
    if (renderer_) {
        Texture::ForgetGpuCopies();
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    lastFrame_.reset();
    redrawNeeded_ = true;
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (ownsVideo_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ownsVideo_ = false;
    }
}

void Display::UpdateSize() {
    if (!renderer_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return;
    if (w != w_ || h != h_) redrawNeeded_ = true;
    w_ = w;
    h_ = h;
    Screen::SetSize(w, h);
}

void Display::Resize(int w, int h) {
    if (!window_) return;
    SDL_SetWindowSize(window_, std::max(1, w), std::max(1, h));
    if (options_.headless) {
        // The software renderer draws into the window's surface: make it follow the new size.
        SDL_Renderer* old = renderer_;
        SDL_GetWindowSurface(window_);
        Texture::ForgetGpuCopies();
        SDL_DestroyRenderer(old);
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        g_softwareRenderer = true;
    }
    UpdateSize();
}

void Display::PumpCurrent() {
    if (g_display) g_display->Pump();
}

void Display::Pump() {
    if (!window_) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = ww > 0 ? static_cast<float>(w_) / ww : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(h_) / wh : 1.0f;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            if (Application* app = Application::Current()) app->Quit(0);
            else if (runtime_) runtime_->Quit();
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
            redrawNeeded_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT)
                Input::QueuePointerScreen(PointerAction::Press, {ev.button.x * sx, ev.button.y * sy});
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.state & SDL_BUTTON_LMASK)
                Input::QueuePointerScreen(PointerAction::Drag, {ev.motion.x * sx, ev.motion.y * sy});
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT)
                Input::QueuePointerScreen(PointerAction::Release, {ev.button.x * sx, ev.button.y * sy});
            break;
        case SDL_KEYDOWN:
            if (!ev.key.repeat) Input::InjectKey(ev.key.keysym.sym, true);
            break;
        case SDL_KEYUP:
            Input::InjectKey(ev.key.keysym.sym, false);
            break;
        default:
            break;
        }
    }
}

namespace {

std::vector<Pass> PlanScene(int screenW, int screenH) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->enabled() && IsRootCanvas(c)) canvases.push_back(c);
    std::vector<Camera*> cameras;
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->enabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) {
        if ((a->targetTexture != nullptr) != (b->targetTexture != nullptr)) return a->targetTexture != nullptr;
        return a->depth < b->depth;
    });
    std::vector<Pass> passes;
    bool screenLaidOut = false;
    for (Camera* cam : cameras) {
        if (cam->targetTexture) {
            // Canvases in front of this camera are laid out for its picture's size.
            Screen::SetSize(cam->targetTexture->width(), cam->targetTexture->height());
            for (Canvas* c : canvases)
                if (c->ViewCamera() == cam) c->Layout();
            passes.push_back(CameraPass(*cam, canvases));
            Screen::SetSize(screenW, screenH);
            continue;
        }
        if (!screenLaidOut) {
            for (Canvas* c : canvases) c->Layout();
            screenLaidOut = true;
        }
        passes.push_back(CameraPass(*cam, canvases));
    }
    if (!screenLaidOut) {
        for (Canvas* c : canvases) c->Layout();
    }
    passes.push_back(OverlayPass(canvases, screenW, screenH, !screenLaidOut));
    for (Pass& p : passes) PlaceQuads(p);
    return passes;
}

}  // namespace

void Display::RenderFrame() {
    if (!renderer_) return;
    if (!options_.headless) UpdateSize();
    std::vector<Pass> passes = PlanScene(w_, h_);
    auto frame = std::make_unique<DrawnFrame>(RecordFrame(passes, w_, h_));
    // A frame that would look exactly like the last one is not drawn again (the window keeps
    // showing it), which keeps an idle screen nearly free.
    if (lastFrame_ && frame->fingerprint == lastFrame_->fingerprint && !redrawNeeded_) {
        ++skippedFrames_;
        return;
    }
    std::vector<RectInt> areas;
    bool partial = false;
    if (g_softwareRenderer && options_.partialRedraw && frame->partialPossible && lastFrame_ && !redrawNeeded_ &&
        lastFrame_->structure == frame->structure && lastFrame_->w == w_ && lastFrame_->h == h_) {
        std::vector<RectInt> changed = ChangedAreas(*lastFrame_, *frame);
        // Hundreds of separate changes: the whole picture is as cheap.
        if (changed.size() <= 512) {
            areas = MergeAreas(std::move(changed), 12);
            int64_t total = 0;
            for (RectInt& a : areas) {
                a = Intersect(GrowOverInexact(a, *frame), {0, 0, w_, h_});
                total += Area(a);
            }
            partial = total * 10 < static_cast<int64_t>(w_) * h_ * 6;
        }
    }
    if (partial) {
        // Each changed area is cleared and every quad that reaches into it drawn again, in order;
        // the rest of the window still shows the last frame.
        uint64_t pixels = 0;
        for (const RectInt& a : areas) {
            if (a.Empty()) continue;
            pixels += static_cast<uint64_t>(Area(a));
            for (const Pass& p : passes) {
                if (p.clear) {
                    const Color bg = p.clearColor;
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(bg.r * 255), static_cast<Uint8>(bg.g * 255),
                                           static_cast<Uint8>(bg.b * 255), static_cast<Uint8>(bg.a * 255));
                    const SDL_Rect rc{a.x, a.y, a.w, a.h};
                    SDL_RenderFillRect(renderer_, &rc);
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                }
                for (const auto& [first, count] : p.spans)
                    DrawQuads(renderer_, p.list, p.placed, first, count, p.w, p.h, &a);
            }
        }
        ++partialFrames_;
        lastRedrawnPixels_ = pixels;
        if (verifyPartial_) {
            auto shown = ReadShownFrame();
            ExecutePasses(renderer_, passes);
            auto whole = ReadShownFrame();
            if (shown && whole && std::memcmp(shown->Pixels(), whole->Pixels(), static_cast<size_t>(shown->pitch()) * h_) != 0) {
                ++partialMismatches_;
                Log::Warning("A partial frame differed from the whole picture");
            }
        }
    } else {
        ExecutePasses(renderer_, passes);
        lastRedrawnPixels_ = static_cast<uint64_t>(w_) * static_cast<uint64_t>(h_);
    }
    SDL_RenderPresent(renderer_);
    lastFrame_ = std::move(frame);
    redrawNeeded_ = false;
    ++drawnFrames_;
}

std::shared_ptr<Texture> Display::ReadShownFrame() const {
    if (!renderer_) return nullptr;
    auto out = Texture::Create(w_, h_, "shown");
    if (!out) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->Pixels(), out->pitch()) != 0) {
        Log::Error(std::string("Cannot read the frame back: ") + SDL_GetError());
        return nullptr;
    }
    // The frame is opaque.
    uint8_t* px = out->Pixels();
    for (int y = 0; y < out->height(); ++y)
        for (int x = 0; x < out->width(); ++x) px[y * out->pitch() + x * 4 + 3] = 255;
    out->MarkDirty();
    return out;
}

std::shared_ptr<Texture> Display::CaptureFrame() const {
    if (!renderer_) return nullptr;
    // Draw the scene again without presenting, so the picture is the current frame whatever the
    // renderer keeps after a present.
    std::vector<Pass> passes = PlanScene(w_, h_);
    ExecutePasses(renderer_, passes);
    redrawNeeded_ = true;
    auto out = ReadShownFrame();
    if (out) out->SetName("screenshot");
    return out;
}

bool Display::SaveScreenshot(const std::string& path) const {
    auto frame = CaptureFrame();
    return frame && frame->SavePng(path);
}

ScriptHooks Display::MakeScriptHooks() {
    ScriptHooks hooks;
    hooks.pointer = [](PointerAction a, float x, float y) { Input::InjectPointer(a, x, y); };
    hooks.key = [](const std::string& name) { return Input::InjectKeyTapByName(name); };
    hooks.screenshot = [this](const std::string& path) { return SaveScreenshot(path); };
    return hooks;
}

}  // namespace engine
