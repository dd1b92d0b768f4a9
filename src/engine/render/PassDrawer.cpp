#include "engine/render/PassDrawer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <optional>

#include "engine/core/Time.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenAreas.h"

namespace engine {
namespace {

std::shared_ptr<Texture> WhiteTexture() {
    static std::shared_ptr<Texture> white = [] {
        auto t = Texture::Create(4, 4, "white");
        t->Fill(Color::White());
        return t;
    }();
    return white;
}

// Where a resampled picture lands on a screen of w by h, and the part of it made (only the part on
// the screen is resampled: the sky reaches past every edge).
struct ResampledSpot {
    RectInt seen, window;
};
ResampledSpot ResampledPart(const Placement& p, int screenW, int screenH) {
    const RectInt seen = areas::Intersect({p.x0, p.y0, p.iw, p.ih}, {0, 0, screenW, screenH});
    return {seen, {seen.x - p.x0, seen.y - p.y0, seen.w, seen.h}};
}

// Draws quads [first, first + count) of the list, placed as `placed` says (one entry a quad); with
// a region, only what falls inside it.
void DrawQuads(SDL_Renderer* r, const UiDrawList& list, const std::vector<Placement>& placed, size_t first,
               size_t count, int screenW, int screenH, const RectInt* region, ResampleBudget* budget,
               uint64_t* drawn = nullptr) {
    using areas::Intersect;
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
            if (drawn) ++*drawn;
            setClip(true,
                    q.clip >= 0 ? Intersect(list.clips[static_cast<size_t>(q.clip)], *region) : *region);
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
            const auto [seen, window] = ResampledPart(p, screenW, screenH);
            // Past the frame's budget a picture not yet resampled is drawn scaled, this once.
            const bool ready = !budget || tex->HasResampledGpuTexture(r, srcRect, p.iw, p.ih, window);
            if (!ready && budget->seconds <= 0.0) {
                budget->deferred = true;
            } else if (ready) {
                t = tex->ResampledGpuTexture(r, srcRect, p.iw, p.ih, window);
            } else {
                const double from = RealClock::Seconds();
                t = tex->ResampledGpuTexture(r, srcRect, p.iw, p.ih, window);
                budget->seconds -= RealClock::Seconds() - from;
            }
            if (t) {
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

// Whether the quad paints every pixel of the area with its own picture, whatever was there: an
// opaque picture (copied without blending), upright, copied 1:1 or from its resampled copy, over the
// whole area, not clipped inside it and not faded.
bool Covers(const ScreenQuad& q, const Placement& p, const RectInt& area) {
    if (!p.visible || p.rotated || !p.exact || p.plainRect || !q.texture || !q.texture->Opaque())
        return false;
    if (q.color.a < 1.0f) return false;
    return areas::Intersect(p.box, area) == area;
}

// A place in the frame's drawing order: quad `quad` of span `span` of pass `pass`. Drawing from a
// place leaves out its pass's clear when `skipClear` (whatever was drawn before it stays).
struct Place {
    size_t pass = 0, span = 0, quad = 0;
    bool skipClear = false;
};

bool Before(const Place& a, const Place& b) {
    if (a.pass != b.pass) return a.pass < b.pass;
    if (a.span != b.span) return a.span < b.span;
    return a.quad < b.quad;
}

// Where drawing an area starts: at the last quad (of all the passes, in drawing order, before
// `limit` if given) that covers it, since whatever is drawn before that quad is painted over;
// without one, at the first pass.
Place FindStart(const std::vector<Pass>& passes, const RectInt& area, const Place* limit = nullptr) {
    const size_t lastPass = limit ? std::min(limit->pass + 1, passes.size()) : passes.size();
    for (size_t pi = lastPass; pi-- > 0;) {
        const Pass& p = passes[pi];
        const bool limited = limit && pi == limit->pass;
        const size_t lastSpan = limited ? std::min(limit->span + 1, p.spans.size()) : p.spans.size();
        for (size_t si = lastSpan; si-- > 0;) {
            const auto& [first, count] = p.spans[si];
            size_t end = first + count;
            if (limited && si == limit->span) end = std::min(end, limit->quad);
            for (size_t i = end; i-- > first;)
                if (Covers(p.list.quads[i], p.placed[i], area)) return {pi, si, i, true};
        }
    }
    return {};
}

// The place just after the frame's first `visible` visible quads, or nothing when it has fewer.
std::optional<Place> PlaceAfter(const std::vector<Pass>& passes, size_t visible) {
    size_t seen = 0;
    for (size_t pi = 0; pi < passes.size(); ++pi) {
        const Pass& p = passes[pi];
        for (size_t si = 0; si < p.spans.size(); ++si) {
            const auto& [first, count] = p.spans[si];
            for (size_t i = first; i < first + count; ++i)
                if (p.placed[i].visible && ++seen == visible) return Place{pi, si, i + 1, true};
        }
    }
    return std::nullopt;
}

// The area grown until every scaled or rotated picture drawn before `limit` that reaches into it
// lies in it whole (drawing only part of one could sample its pixels a little differently).
RectInt GrowOverInexact(const std::vector<Pass>& passes, RectInt area, const Place& limit) {
    for (bool grown = true; grown;) {
        grown = false;
        for (size_t pi = 0; pi <= limit.pass && pi < passes.size(); ++pi) {
            const Pass& p = passes[pi];
            for (size_t si = 0; si < p.spans.size() && (pi < limit.pass || si <= limit.span); ++si) {
                const auto& [first, count] = p.spans[si];
                const size_t end = pi == limit.pass && si == limit.span ? std::min(first + count, limit.quad)
                                                                        : first + count;
                for (size_t i = first; i < end; ++i) {
                    const Placement& pl = p.placed[i];
                    if (!pl.visible || pl.exact || areas::Intersect(pl.box, area).Empty() ||
                        areas::Contains(area, pl.box))
                        continue;
                    area = areas::Union(area, pl.box);
                    grown = true;
                }
            }
        }
    }
    return area;
}

// Draws into the area, clipped to it, everything from `from` on, up to `to` (not included) if given.
void DrawRange(SDL_Renderer* r, const std::vector<Pass>& passes, const RectInt& a, const Place& from,
               const Place* to, ResampleBudget* budget, uint64_t* quadsDrawn) {
    for (size_t pi = from.pass; pi < passes.size() && (!to || pi <= to->pass); ++pi) {
        const Pass& p = passes[pi];
        if (p.clear && !(pi == from.pass && from.skipClear)) {
            const Color bg = p.clearColor;
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, static_cast<Uint8>(bg.r * 255), static_cast<Uint8>(bg.g * 255),
                                   static_cast<Uint8>(bg.b * 255), static_cast<Uint8>(bg.a * 255));
            const SDL_Rect rc{a.x, a.y, a.w, a.h};
            SDL_RenderFillRect(r, &rc);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        }
        const bool last = to && pi == to->pass;
        for (size_t si = pi == from.pass ? from.span : 0; si < p.spans.size() && (!last || si <= to->span);
             ++si) {
            const auto& [first, count] = p.spans[si];
            size_t begin = first, end = first + count;
            if (pi == from.pass && si == from.span) begin = std::max(begin, from.quad);
            if (last && si == to->span) end = std::min(end, to->quad);
            if (begin < end)
                DrawQuads(r, p.list, p.placed, begin, end - begin, p.w, p.h, &a, budget, quadsDrawn);
        }
    }
}

}  // namespace

bool PrepareResampled(SDL_Renderer* r, const std::vector<Pass>& passes, const std::vector<RectInt>* regions,
                      size_t firstOver, double deadline_sec, double firstBy_sec, bool* madeAny) {
    auto now = &RealClock::Seconds;
    if (madeAny) *madeAny = false;
    // The copies the drawing will look for, and those of them not made yet.
    struct Wanted {
        Texture* texture;
        const Placement* placed;
        RectInt window;
    };
    static thread_local std::vector<Wanted> missing;
    missing.clear();
    size_t bytes = 0;
    size_t seen = 0;
    for (const Pass& pass : passes)
        for (const auto& [first, count] : pass.spans)
            for (size_t i = first; i < first + count; ++i) {
                const Placement& p = pass.placed[i];
                if (!p.visible) continue;
                const bool over = seen++ >= firstOver;
                const ScreenQuad& q = pass.list.quads[i];
                if (!p.resample || p.plainRect || !q.texture) continue;
                if (regions && !over && std::none_of(regions->begin(), regions->end(), [&](const RectInt& a) {
                        return !areas::Intersect(p.box, a).Empty();
                    }))
                    continue;
                const auto [spot, window] = ResampledPart(p, pass.w, pass.h);
                bytes += static_cast<size_t>(std::max(0, window.w)) *
                         static_cast<size_t>(std::max(0, window.h)) * 4;
                if (!q.texture->HasResampledGpuTexture(r, p.src, p.iw, p.ih, window))
                    missing.push_back({q.texture.get(), &p, window});
            }
    // A frame whose copies could never be held all at once (a very big window) is not waited for:
    // the copies would push each other out, and it draws as it can.
    if (missing.empty() || bytes > Texture::ResampledBudget()) return true;
    // Seconds a resampled pixel takes, as last seen (a start: about what one core makes).
    static double secondsPerPixel = 20e-9;
    bool made = false, left = false;
    for (const Wanted& m : missing) {
        // A picture that would not be made in the time left waits for the next frame (smaller
        // ones after it may still fit); the first is made even so, unless even that is too late.
        const double pixels = static_cast<double>(m.window.w) * m.window.h;
        const double from = now();
        const double end = from + pixels * secondsPerPixel;
        if (made ? end >= deadline_sec : end >= firstBy_sec) {
            left = true;
            continue;
        }
        // A copy that cannot be made is not waited for: the picture is drawn scaled.
        const Placement& p = *m.placed;
        m.texture->ResampledGpuTexture(r, p.src, p.iw, p.ih, m.window);
        made = true;
        // What a pixel took, for telling the next pictures' time (kept from frame to frame,
        // leaning on the latest; small pictures say little of it).
        if (pixels >= 4096) secondsPerPixel = 0.5 * secondsPerPixel + 0.5 * (now() - from) / pixels;
    }
    if (madeAny) *madeAny = made;
    return !left;
}

void DrawPasses(SDL_Renderer* r, std::vector<Pass>& passes, ResampleBudget* budget) {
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
        for (const auto& [first, count] : p.spans)
            DrawQuads(r, p.list, p.placed, first, count, p.w, p.h, nullptr, budget);
        if (p.target) {
            p.target->MarkDrawn();
            SDL_SetRenderTarget(r, nullptr);
        }
    }
}

uint64_t RedrawAreas(SDL_Renderer* r, const std::vector<Pass>& passes, const std::vector<RectInt>& regions,
                     ResampleBudget* budget, uint64_t* quadsDrawn, KeptBackdrop* kept) {
    // Over a kept picture of the frame's first quads, the areas start from a copy of it.
    SDL_Texture* picture = kept ? kept->Picture(r) : nullptr;
    std::optional<Place> cut;
    if (picture) cut = PlaceAfter(passes, kept->Quads());
    if (picture && !cut) {
        kept->Forget();
        picture = nullptr;
    }
    if (picture) {
        // What the areas need and the picture does not hold yet is composed into it now, from
        // every picture resampled (as a whole frame draws them).
        static thread_local std::vector<RectInt> missing;
        missing.clear();
        for (const RectInt& a : regions) kept->TakeMissing(a, missing);
        if (!missing.empty()) {
            SDL_SetRenderTarget(r, picture);
            for (const RectInt& tiles : missing) {
                // Composing a scaled picture's part again with the rest of it gives the same pixels.
                const RectInt m = areas::Intersect(GrowOverInexact(passes, tiles, *cut),
                                                   {0, 0, passes.front().w, passes.front().h});
                DrawRange(r, passes, m, FindStart(passes, m, &*cut), &*cut, nullptr, nullptr);
            }
            SDL_SetRenderTarget(r, nullptr);
        }
    }
    uint64_t pixels = 0;
    bool used = false;
    for (const RectInt& a : regions) {
        if (a.Empty()) continue;
        pixels += static_cast<uint64_t>(areas::Area(a));
        const Place start = FindStart(passes, a);
        if (picture && Before(start, *cut)) {
            const SDL_Rect rc{a.x, a.y, a.w, a.h};
            SDL_RenderCopy(r, picture, &rc, &rc);
            DrawRange(r, passes, a, *cut, nullptr, budget, quadsDrawn);
            used = true;
        } else {
            DrawRange(r, passes, a, start, nullptr, budget, quadsDrawn);
        }
    }
    if (used) kept->NoteUse();
    return pixels;
}

uint64_t DrawOver(SDL_Renderer* r, std::vector<Pass>& passes, const std::vector<RectInt>& regions,
                  size_t firstOver, ResampleBudget* budget) {
    // The quads drawn over, as runs of one pass: hidden while the areas under them are drawn.
    struct Run {
        size_t pass, first, count;
    };
    std::vector<Run> over;
    size_t seen = 0;
    for (size_t pi = 0; pi < passes.size(); ++pi) {
        Pass& p = passes[pi];
        for (const auto& [first, count] : p.spans)
            for (size_t i = first; i < first + count; ++i) {
                if (!p.placed[i].visible || seen++ < firstOver) continue;
                p.placed[i].visible = false;
                if (!over.empty() && over.back().pass == pi && over.back().first + over.back().count == i)
                    ++over.back().count;
                else
                    over.push_back({pi, i, 1});
            }
    }
    uint64_t pixels = RedrawAreas(r, passes, regions, budget);
    RectInt drawn{};
    for (const Run& run : over)
        for (size_t i = run.first; i < run.first + run.count; ++i) passes[run.pass].placed[i].visible = true;
    for (const Run& run : over) {
        Pass& p = passes[run.pass];
        DrawQuads(r, p.list, p.placed, run.first, run.count, p.w, p.h, nullptr, budget);
        for (size_t i = run.first; i < run.first + run.count; ++i)
            drawn = drawn.Empty() ? p.placed[i].box : areas::Union(drawn, p.placed[i].box);
    }
    if (!passes.empty())
        pixels += static_cast<uint64_t>(
            areas::Area(areas::Intersect(drawn, {0, 0, passes.front().w, passes.front().h})));
    return pixels;
}

}  // namespace engine
