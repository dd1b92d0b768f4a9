#include "engine/render/FrameDiff.h"

#include <algorithm>
#include <climits>
#include <cstring>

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

namespace {

// One 64-bit word into the running hash (a multiply-rotate round; every input bit reaches the
// whole state), and the final mix.
constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull, kPrime2 = 0xC2B2AE3D27D4EB4Full;
inline uint64_t Round(uint64_t h, uint64_t v) {
    h ^= v * kPrime2;
    h = (h << 31) | (h >> 33);
    return h * kPrime1;
}
inline uint64_t Finish(uint64_t h) {
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime1;
    return h ^ (h >> 32);
}
inline uint64_t Bits(float a, float b) {
    uint32_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return (static_cast<uint64_t>(x) << 32) | y;
}
inline uint64_t Pair(int a, int b) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

}  // namespace

uint64_t QuadHash(const ScreenQuad& q, const UiDrawList& list) {
    const Texture* t = q.texture.get();
    // A picture's version is never reused, so with its address it names the pixels drawn.
    uint64_t h = Round(kFnvStart, reinterpret_cast<uintptr_t>(t));
    h = Round(h, t ? t->version() : 0);
    h = Round(h, Bits(q.cx, q.cy));
    h = Round(h, Bits(q.w, q.h));
    h = Round(h, Bits(q.angleDeg, q.color.r));
    h = Round(h, Bits(q.color.g, q.color.b));
    h = Round(h, Bits(q.color.a, 0.0f));
    RectInt clip{-1, -1, -1, -1};
    if (q.clip >= 0) clip = list.clips[static_cast<size_t>(q.clip)];
    h = Round(h, Pair(q.src.x, q.src.y));
    h = Round(h, Pair(q.src.w, q.src.h));
    h = Round(h, Pair((q.flipX ? 1 : 0) | (q.flipY ? 2 : 0) | (q.steadySize ? 4 : 0), clip.x));
    h = Round(h, Pair(clip.y, clip.w));
    h = Round(h, static_cast<uint64_t>(static_cast<uint32_t>(clip.h)));
    return Finish(h);
}

void RecordFrame(const std::vector<Pass>& passes, int w, int h, DrawnFrame& f) {
    f.w = w;
    f.h = h;
    f.partialPossible = !passes.empty() && passes.front().clear;
    f.clearsAfterFirst = false;
    f.hashes.clear();
    f.boxes.clear();
    f.exact.clear();
    f.covers.clear();
    uint64_t s = kFnvStart;
    for (const Pass& p : passes) {
        if (p.target) f.partialPossible = false;
        if (p.clear && &p != &passes.front()) f.clearsAfterFirst = true;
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
                f.hashes.push_back(p.hashes.size() == p.list.quads.size() ? p.hashes[i]
                                                                          : QuadHash(q, p.list));
                f.boxes.push_back(pl.box);
                f.exact.push_back(pl.exact);
                f.covers.push_back(pl.cover);
            }
        }
    }
    f.structure = s;
    uint64_t fp = s;
    for (const uint64_t q : f.hashes) fp = Round(fp, q);
    f.fingerprint = Finish(Round(fp, f.hashes.size()));
}

DrawnFrame RecordFrame(const std::vector<Pass>& passes, int w, int h) {
    DrawnFrame f;
    RecordFrame(passes, w, h, f);
    return f;
}

namespace {

// Matches the quads of `now` with those of `before`: a quad found in both, in the same order
// relative to the other such quads, is kept. Fills keptNow and keptBefore (1: kept), one entry a
// quad; the lists are the caller's and keep their room.
void MatchQuads(const DrawnFrame& before, const DrawnFrame& now, std::vector<uint8_t>& keptNow,
                std::vector<uint8_t>& keptBefore) {
    // The earlier frame's quads sorted by hash (then by place), so each quad of this frame finds
    // its match by binary search; the lists keep their room from frame to frame.
    struct Entry {
        uint64_t hash;
        uint32_t index;
    };
    static thread_local std::vector<Entry> earlier;
    static thread_local std::vector<uint32_t> nextOf;  // per entry: the next unused one of its hash
    // The quads both frames begin with match one another in order (for each, its own place is the
    // first unused one of its hash after the last match); only the rest are looked up.
    size_t same = 0;
    while (same < before.hashes.size() && same < now.hashes.size() && before.hashes[same] == now.hashes[same])
        ++same;
    earlier.clear();
    for (auto i = static_cast<uint32_t>(same); i < before.hashes.size(); ++i)
        earlier.push_back({before.hashes[i], i});
    std::sort(earlier.begin(), earlier.end(), [](const Entry& a, const Entry& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.index < b.index;
    });
    // For each hash, the place of its first entry; `nextOf[first]` walks its run.
    nextOf.assign(earlier.size(), 0);
    for (size_t i = 0; i < earlier.size(); ++i) nextOf[i] = static_cast<uint32_t>(i);
    keptBefore.assign(before.hashes.size(), 0);
    keptNow.assign(now.hashes.size(), 0);
    std::fill(keptBefore.begin(), keptBefore.begin() + static_cast<std::ptrdiff_t>(same), 1);
    std::fill(keptNow.begin(), keptNow.begin() + static_cast<std::ptrdiff_t>(same), 1);
    int64_t lastKept = static_cast<int64_t>(same) - 1;
    for (size_t i = same; i < now.hashes.size(); ++i) {
        const uint64_t hash = now.hashes[i];
        auto it = std::lower_bound(earlier.begin(), earlier.end(), hash,
                                   [](const Entry& e, uint64_t v) { return e.hash < v; });
        if (it == earlier.end() || it->hash != hash) continue;
        const size_t first = static_cast<size_t>(it - earlier.begin());
        size_t next = nextOf[first];
        while (next < earlier.size() && earlier[next].hash == hash &&
               static_cast<int64_t>(earlier[next].index) <= lastKept)
            ++next;
        if (next < earlier.size() && earlier[next].hash == hash) {
            lastKept = earlier[next].index;
            keptBefore[earlier[next].index] = 1;
            keptNow[i] = 1;
            ++next;
        }
        nextOf[first] = static_cast<uint32_t>(next);
    }
}

}  // namespace

namespace {

// Adds to `out` the parts of `box` that the kept quads of `frame` drawn after quad `index` do not
// hide. A pixel shows the topmost quad that hides what is under it and the quads above that one;
// when those are all kept, it looks as it did, so a changed quad under a kept cover changes nothing
// there.
void AddUnhidden(const DrawnFrame& frame, const std::vector<uint8_t>& kept, size_t index, RectInt box,
                 std::vector<RectInt>& out) {
    static thread_local std::vector<RectInt> parts, next;
    parts.assign(1, box);
    // Each cut makes at most four pieces; past a few dozen the box is kept as it is.
    constexpr size_t kMaxParts = 32;
    for (size_t j = index + 1; j < frame.covers.size() && !parts.empty(); ++j) {
        const RectInt& c = frame.covers[j];
        if (c.Empty() || !kept[j]) continue;
        next.clear();
        for (const RectInt& r : parts) {
            const RectInt hit = areas::Intersect(r, c);
            if (hit.Empty()) {
                next.push_back(r);
                continue;
            }
            // Above, below, then left and right of the hidden part.
            if (hit.y > r.y) next.push_back({r.x, r.y, r.w, hit.y - r.y});
            if (hit.y + hit.h < r.y + r.h)
                next.push_back({r.x, hit.y + hit.h, r.w, r.y + r.h - hit.y - hit.h});
            if (hit.x > r.x) next.push_back({r.x, hit.y, hit.x - r.x, hit.h});
            if (hit.x + hit.w < r.x + r.w)
                next.push_back({hit.x + hit.w, hit.y, r.x + r.w - hit.x - hit.w, hit.h});
        }
        if (next.size() > kMaxParts) {
            out.push_back(box);
            return;
        }
        parts.swap(next);
    }
    out.insert(out.end(), parts.begin(), parts.end());
}

}  // namespace

std::vector<RectInt> ChangedAreas(const DrawnFrame& before, const DrawnFrame& now) {
    static thread_local std::vector<uint8_t> keptNow, keptBefore;
    MatchQuads(before, now, keptNow, keptBefore);
    std::vector<RectInt> changed;
    const bool nowCovers = now.covers.size() == now.hashes.size();
    const bool beforeCovers = before.covers.size() == before.hashes.size();
    for (size_t i = 0; i < now.hashes.size(); ++i)
        if (!keptNow[i]) {
            if (nowCovers)
                AddUnhidden(now, keptNow, i, now.boxes[i], changed);
            else
                changed.push_back(now.boxes[i]);
        }
    for (size_t i = 0; i < before.hashes.size(); ++i)
        if (!keptBefore[i]) {
            if (beforeCovers)
                AddUnhidden(before, keptBefore, i, before.boxes[i], changed);
            else
                changed.push_back(before.boxes[i]);
        }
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

namespace {

// The areas to draw again, merged, grown over the scaled or turned pictures among the first `count`
// quads of `now` and kept on the screen, with the pixels they hold in all.
int64_t SettleAreas(std::vector<RectInt>& areas, const DrawnFrame& now, size_t count) {
    areas = MergeAreas(std::move(areas), 12);
    int64_t total = 0;
    for (RectInt& a : areas) {
        for (bool grown = true; grown;) {
            grown = false;
            for (size_t i = 0; i < count; ++i) {
                if (now.exact[i] || areas::Intersect(now.boxes[i], a).Empty() ||
                    areas::Contains(a, now.boxes[i]))
                    continue;
                a = areas::Union(a, now.boxes[i]);
                grown = true;
            }
        }
        a = areas::Intersect(a, {0, 0, now.w, now.h});
        total += areas::Area(a);
    }
    return total;
}

}  // namespace

std::optional<OverlayRedraw> OverlayRedrawAreas(const DrawnFrame& before, const DrawnFrame& now) {
    if (!now.partialPossible || before.structure != now.structure || before.w != now.w || before.h != now.h ||
        now.clearsAfterFirst)
        return std::nullopt;
    static thread_local std::vector<uint8_t> keptNow, keptBefore;
    MatchQuads(before, now, keptNow, keptBefore);
    const size_t n = now.hashes.size();
    const int64_t screen = static_cast<int64_t>(now.w) * now.h;
    // Where the drawing over starts: at the first new quad that covers most of the screen (a
    // window's backdrop: the reason the frame cannot be drawn in parts), else after the last kept
    // quad.
    size_t first = n;
    for (size_t i = 0; i < n && first == n; ++i)
        if (!keptNow[i] &&
            areas::Area(areas::Intersect(now.boxes[i], {0, 0, now.w, now.h})) * 10 >= screen * 6)
            first = i;
    if (first == n) {
        first = 0;
        for (size_t i = n; i-- > 0;)
            if (keptNow[i]) {
                first = i + 1;
                break;
            }
    }
    if (first == n) return std::nullopt;  // nothing is drawn over: a partial redraw, or a whole one
    // Before the drawing over, the screen must show the frame's quads up to `first`: whatever of
    // the last frame is not among them is drawn again there (a kept quad after `first` is drawn
    // over again, so its old place is as good as gone).
    std::vector<RectInt> changed;
    {
        // The kept quads of the prefix are matched in order: walk both lists together.
        static thread_local std::vector<uint8_t> keptNowPrefix, keptBeforePrefix;
        DrawnFrame prefix;
        prefix.hashes.assign(now.hashes.begin(), now.hashes.begin() + static_cast<std::ptrdiff_t>(first));
        MatchQuads(before, prefix, keptNowPrefix, keptBeforePrefix);
        for (size_t i = 0; i < first; ++i)
            if (!keptNowPrefix[i]) changed.push_back(now.boxes[i]);
        for (size_t i = 0; i < before.hashes.size(); ++i)
            if (!keptBeforePrefix[i]) changed.push_back(before.boxes[i]);
    }
    if (changed.size() > 512) return std::nullopt;
    OverlayRedraw out;
    out.firstOver = first;
    out.areas = std::move(changed);
    if (SettleAreas(out.areas, now, first) * 10 >= screen * 6) return std::nullopt;
    return out;
}

}  // namespace engine
