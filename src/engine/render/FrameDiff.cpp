#include "engine/render/FrameDiff.h"

#include <climits>
#include <unordered_map>

#include "engine/render/ScreenAreas.h"

namespace engine {
namespace {

uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
    return h;
}

constexpr uint64_t kFnvStart = 1469598103934665603ull;

}  // namespace

uint64_t QuadHash(const ScreenQuad& q, const UiDrawList& list) {
    uint64_t h = kFnvStart;
    const Texture* t = q.texture.get();
    const uint64_t version = t ? t->version() : 0;
    h = Fnv(h, &t, sizeof t);
    h = Fnv(h, &version, sizeof version);
    const float f[] = {q.cx, q.cy, q.w, q.h, q.angleDeg, q.color.r, q.color.g, q.color.b, q.color.a};
    h = Fnv(h, f, sizeof f);
    RectInt clip{-1, -1, -1, -1};
    if (q.clip >= 0) clip = list.clips[static_cast<size_t>(q.clip)];
    const int n[] = {q.src.x,      q.src.y, q.src.w, q.src.h, q.flipX, q.flipY,
                     q.steadySize, clip.x,  clip.y,  clip.w,  clip.h};
    return Fnv(h, n, sizeof n);
}

DrawnFrame RecordFrame(const std::vector<Pass>& passes, int w, int h) {
    DrawnFrame f;
    f.w = w;
    f.h = h;
    f.partialPossible = !passes.empty() && passes.front().clear;
    uint64_t s = kFnvStart;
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

std::vector<RectInt> ChangedAreas(const DrawnFrame& before, const DrawnFrame& now) {
    std::unordered_map<uint64_t, std::vector<uint32_t>> earlier;
    earlier.reserve(before.hashes.size());
    for (uint32_t i = 0; i < before.hashes.size(); ++i) earlier[before.hashes[i]].push_back(i);
    std::unordered_map<uint64_t, size_t> used;
    std::vector<bool> keptBefore(before.hashes.size(), false);
    std::vector<RectInt> changed;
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
        if (!kept) changed.push_back(now.boxes[i]);
    }
    for (size_t i = 0; i < before.hashes.size(); ++i)
        if (!keptBefore[i]) changed.push_back(before.boxes[i]);
    return changed;
}

std::vector<RectInt> MergeAreas(std::vector<RectInt> rects, size_t maxCount) {
    using areas::Area;
    using areas::Union;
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

RectInt GrowOverInexact(RectInt area, const DrawnFrame& now) {
    for (bool grown = true; grown;) {
        grown = false;
        for (size_t i = 0; i < now.boxes.size(); ++i) {
            if (now.exact[i] || areas::Intersect(now.boxes[i], area).Empty() ||
                areas::Contains(area, now.boxes[i]))
                continue;
            area = areas::Union(area, now.boxes[i]);
            grown = true;
        }
    }
    return area;
}

std::optional<std::vector<RectInt>> PartialRedrawAreas(const DrawnFrame& before, const DrawnFrame& now) {
    if (!now.partialPossible || before.structure != now.structure || before.w != now.w || before.h != now.h)
        return std::nullopt;
    std::vector<RectInt> changed = ChangedAreas(before, now);
    // Hundreds of separate changes: the whole picture is as cheap.
    if (changed.size() > 512) return std::nullopt;
    std::vector<RectInt> merged = MergeAreas(std::move(changed), 12);
    int64_t total = 0;
    for (RectInt& a : merged) {
        a = areas::Intersect(GrowOverInexact(a, now), {0, 0, now.w, now.h});
        total += areas::Area(a);
    }
    if (total * 10 >= static_cast<int64_t>(now.w) * now.h * 6) return std::nullopt;
    return merged;
}

}  // namespace engine
