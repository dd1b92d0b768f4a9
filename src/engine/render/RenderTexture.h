#pragma once
// An offscreen picture a camera can draw into (set `camera->targetTexture`). After the frame is
// drawn, ReadPixels copies it back into a Texture, for example to write a share card as PNG.
// Without a renderer (no display open) the picture stays empty and ReadPixels gives a blank one.

#include <memory>

#include "engine/render/Texture.h"

struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class RenderTexture {
  public:
    RenderTexture(int w, int h);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return w_; }
    int height() const { return h_; }
    // True once a camera has drawn into it.
    bool HasContent() const { return drawn_; }
    // A copy of the pixels as a texture (transparent when nothing was drawn).
    std::shared_ptr<Texture> ReadPixels() const;

    // Renderer side.
    SDL_Texture* Target(SDL_Renderer* renderer);
    void MarkDrawn() { drawn_ = true; }

  private:
    int w_;
    int h_;
    SDL_Texture* target_ = nullptr;
    SDL_Renderer* owner_ = nullptr;
    uint64_t epoch_ = 0;
    bool drawn_ = false;
};

}  // namespace engine
