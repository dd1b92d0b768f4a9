// torello_icons: the game's icon at the desktop's sizes, drawn at build time from the same art the
// game paints at start-up (the night sky and three rings in a glass bucket).
//
//   torello_icons OUT_DIR 16 24 32 48 64 128 256 512
//
// writes OUT_DIR/NxN/apps/torello.png for every size N (the hicolor theme's layout). The icon is
// painted once at 1024 pixels and scaled down by area averaging, so the small sizes stay smooth.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Paint.h"
#include "engine/render/Texture.h"
#include "shell/art/GameArt.h"
#include "shell/art/GameSounds.h"

namespace {

constexpr int kMaster = 1024;

using engine::Color;
using engine::Texture;
using engine::Vector2;

// Lays `sprite` scaled to w by h pixels with its top-left corner at (x, y), over what is there.
void Lay(Texture& canvas, const engine::Sprite& sprite, int x, int y, int w, int h, float alpha = 1.0f) {
    const std::shared_ptr<Texture> scaled = sprite.texture->Resampled(sprite.Rect(), w, h);
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const int cx = x + px;
            const int cy = y + py;
            if (cx < 0 || cy < 0 || cx >= canvas.width() || cy >= canvas.height()) continue;
            Color c = scaled->GetPixel(px, py);
            c.a *= alpha;
            if (c.a > 0.0f) canvas.BlendPixel(cx, cy, c);
        }
    }
}

std::shared_ptr<Texture> PaintIcon(const GameArt& art) {
    auto icon = Texture::Create(kMaster, kMaster, "icon");
    const float m = kMaster * 0.04f;  // the margin the desktop's icons keep around their tile
    const Vector2 centre{kMaster * 0.5f, kMaster * 0.5f};
    const Vector2 half{kMaster * 0.5f - m, kMaster * 0.5f - m};
    const float corner = kMaster * 0.2f;

    // The tile: the stage's night sky, cut to a rounded square with a thin light rim.
    {
        const engine::Sprite& sky = art.Background();
        const engine::RectInt r = sky.Rect();
        // The middle of the sky, square (it is a tall picture).
        const int side = std::min(r.w, r.h);
        const engine::RectInt square{r.x + (r.w - side) / 2, r.y + (r.h - side) / 2, side, side};
        const std::shared_ptr<Texture> tile = sky.texture->Resampled(square, kMaster, kMaster);
        for (int y = 0; y < kMaster; ++y) {
            for (int x = 0; x < kMaster; ++x) {
                const float d = engine::paint::Box({x + 0.5f, y + 0.5f}, centre, half, corner);
                const float inside = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (inside <= 0.0f) continue;
                Color c = tile->GetPixel(x, y);
                c.a = inside;
                icon->SetPixel(x, y, c);
            }
        }
        engine::paint::Fill(
            *icon,
            [&](Vector2 p) {
                return engine::paint::Outline(engine::paint::Box(p, centre, half, corner), 6.0f);
            },
            engine::paint::WithAlpha(engine::paint::Hex(0x9fc4ff), 0.35f));
    }

    // A glass bucket holding three rings, as on the stage, in the middle of the tile.
    const engine::RectInt ringRect = art.TorusImage(0).Rect();
    const int ringW = static_cast<int>(kMaster * 0.58f);
    const int ringH = ringW * ringRect.h / std::max(1, ringRect.w);
    const int step = static_cast<int>(ringH * 0.9f);
    const int stackH = ringH + 2 * step;
    const int glassW = static_cast<int>(ringW * 1.14f);
    const int glassH = stackH + ringH * 6 / 10;
    const int glassTop = (kMaster - glassH) / 2;
    Lay(*icon, art.BucketGlass(), (kMaster - glassW) / 2, glassTop, glassW, glassH, 0.9f);

    const int left = (kMaster - ringW) / 2;
    const int bottom = glassTop + glassH - ringH / 8;
    const int kinds[] = {0, 3, 1};
    for (int i = 0; i < 3; ++i) {
        Lay(*icon, art.TorusImage(kinds[i]), left, bottom - ringH - step * i, ringW, ringH);
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: torello_icons OUT_DIR SIZE...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long n = std::strtol(argv[i], &end, 10);
        if (!end || *end != '\0' || n < 8 || n > kMaster) {
            std::fprintf(stderr, "torello_icons: '%s' is not a size between 8 and %d\n", argv[i], kMaster);
            return 2;
        }
        sizes.push_back(static_cast<int>(n));
    }

    // The game's own pictures, installed as the game's roots install them (sounds first).
    GameSounds::Installation sounds;
    GameArt::Installation art;
    const std::shared_ptr<Texture> icon = PaintIcon(art.art());

    for (int n : sizes) {
        const std::filesystem::path dir = out / (std::to_string(n) + "x" + std::to_string(n)) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::shared_ptr<Texture> small = icon->Resampled({}, n, n);
        if (ec || !small->SavePng((dir / "torello.png").string())) {
            std::fprintf(stderr, "torello_icons: cannot write %s\n", (dir / "torello.png").c_str());
            return 1;
        }
    }
    return 0;
}
