#pragma once
// Everything a canvas's widgets are laid out and drawn from, written word by word as the canvas
// walks them. Two equal states lay out and draw the same quads, so a canvas whose state is the
// one it last drew at draws its kept quads again instead of walking and drawing every widget.
// Each kind of widget writes every value it lays out or draws from (a value left out is a change
// that would not show).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class DrawState {
  public:
    void Clear() { words_.clear(); }
    void Put(uint64_t v) { words_.push_back(v); }
    void Put(const void* p) { words_.push_back(reinterpret_cast<uintptr_t>(p)); }
    void Put(bool b) { words_.push_back(b ? 1 : 0); }
    void Put(int v) { words_.push_back(static_cast<uint32_t>(v)); }
    // Floats by their bits: a state is equal only where every value is exactly the same.
    void Put(float a, float b) {
        uint32_t x = 0, y = 0;
        std::memcpy(&x, &a, sizeof x);
        std::memcpy(&y, &b, sizeof y);
        words_.push_back((static_cast<uint64_t>(x) << 32) | y);
    }
    void Put(float a) { Put(a, 0.0f); }
    void Put(Vector2 v) { Put(v.x, v.y); }
    void Put(Vector3 v) {
        Put(v.x, v.y);
        Put(v.z);
    }
    void Put(Color c) {
        Put(c.r, c.g);
        Put(c.b, c.a);
    }
    void Put(RectInt r) {
        Put(static_cast<uint64_t>(static_cast<uint32_t>(r.x)) << 32 | static_cast<uint32_t>(r.y));
        Put(static_cast<uint64_t>(static_cast<uint32_t>(r.w)) << 32 | static_cast<uint32_t>(r.h));
    }
    void Put(std::string_view s) {
        Put(static_cast<uint64_t>(s.size()));
        for (size_t i = 0; i < s.size(); i += 8) {
            uint64_t w = 0;
            std::memcpy(&w, s.data() + i, std::min<size_t>(8, s.size() - i));
            words_.push_back(w);
        }
    }

    bool operator==(const DrawState& o) const { return words_ == o.words_; }
    size_t size() const { return words_.size(); }

  private:
    std::vector<uint64_t> words_;
};

}  // namespace engine
