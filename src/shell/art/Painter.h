#pragma once
// What the menu and result screens' pictures are painted with: a texture with the engine's shape
// painting (engine::paint), and one memo of finished sprites that the art cache fills on later
// starts.
//
//   Painter p(96, 64, "menu_pill");
//   p.Fill([](P q) { return Box(q, {48, 32}, {46, 30}, 30); }, Shade(1.0f));
//   return Sliced(p.Done(), 31, 31, 31, 31);

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Paint.h"
#include "engine/render/Sprite.h"

namespace art {

using P = engine::Vector2;  // pixels of the picture, origin top-left, y down

class Painter {
  public:
    Painter(int w, int h, const char* name) : tex_(engine::Texture::Create(w, h, name)) {}

    void Fill(const engine::paint::Sdf& shape, const engine::paint::Shader& color) {
        engine::paint::Fill(*tex_, shape, color);
    }
    void Fill(const engine::paint::Sdf& shape, engine::Color c) { engine::paint::Fill(*tex_, shape, c); }
    // A soft shadow: the shape blurred outwards by `spread` pixels.
    void Shadow(const engine::paint::Sdf& shape, float spread, engine::Color c) {
        engine::paint::Shadow(*tex_, shape, spread, c);
    }
    // Removes what lies inside the shape (cut-outs of icons).
    void Cut(const engine::paint::Sdf& shape) { engine::paint::Erase(*tex_, shape); }
    std::shared_ptr<engine::Texture> Done() { return tex_; }

  private:
    std::shared_ptr<engine::Texture> tex_;
};

inline engine::Color Shade(float v, float a = 1.0f) {
    return {v, v, v, a};
}

// The whole texture as a 9-sliced sprite with these margins in pixels.
inline engine::Sprite Sliced(std::shared_ptr<engine::Texture> tex, float l, float b, float r, float t) {
    engine::Sprite s(std::move(tex));
    s.border = {l, b, r, t};
    return s;
}

// The sprite called `key` ("menu.button"), painted once per run by `make` or read back from the
// art cache.
engine::Sprite Memo(const std::string& key, const std::function<engine::Sprite()>& make);
// Paints (or reads back) the sprites `keys` names, side by side on up to eight threads, and
// remembers them as Memo would: a screen that asks for them later finds them made.
void MemoAhead(const std::vector<std::pair<std::string, std::function<engine::Sprite()>>>& keys);

}  // namespace art
