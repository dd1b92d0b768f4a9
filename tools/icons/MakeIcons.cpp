// torello_icons: the game's icon at the desktop's sizes, drawn at build time from the same art the
// game paints at start-up (the night sky and three rings in a glass bucket).
//
//   torello_icons OUT_DIR 16 24 32 48 64 128 256 512
//   torello_icons --web OUT_DIR
//
// The first writes OUT_DIR/NxN/apps/torello.png for every size N (the hicolor theme's layout). The
// second writes the browser's icons into OUT_DIR: icon-192.png and icon-512.png (the rounded tile,
// as on the desktop), icon-maskable-512.png (the sky to every edge and the bucket inside the
// circle a launcher may cut it to), apple-touch-icon.png (180 pixels, opaque: the phone rounds it)
// and favicon.ico (16, 32 and 48 pixels). The icon is painted once at 1024 pixels and scaled down
// by area averaging, so the small sizes stay smooth.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// How the tile is cut and how much of it the bucket takes.
struct IconShape {
    float margin = 0.04f;  // around the tile, of the icon's side (the desktop's icons keep one)
    float corner = 0.2f;   // the tile's corner radius, of the icon's side
    float content = 1.0f;  // the bucket's size against the desktop icon's
    bool rim = true;       // the thin light rim along the tile's edge
};

constexpr IconShape kDesktopShape{};
// A launcher cuts a maskable icon to its own shape, keeping at least the circle of 80 % of the
// side: the sky reaches every edge and the bucket stays inside that circle.
constexpr IconShape kMaskableShape{0.0f, 0.0f, 0.72f, false};
// The phone's home screen rounds the touch icon itself and shows no transparency.
constexpr IconShape kTouchShape{0.0f, 0.0f, 0.86f, false};

std::shared_ptr<Texture> PaintIcon(const GameArt& art, const IconShape& shape = kDesktopShape) {
    auto icon = Texture::Create(kMaster, kMaster, "icon");
    const float m = kMaster * shape.margin;
    const Vector2 centre{kMaster * 0.5f, kMaster * 0.5f};
    const Vector2 half{kMaster * 0.5f - m, kMaster * 0.5f - m};
    const float corner = kMaster * shape.corner;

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
                const float d =
                    corner > 0.0f ? engine::paint::Box({x + 0.5f, y + 0.5f}, centre, half, corner) : -1.0f;
                const float inside = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (inside <= 0.0f) continue;
                Color c = tile->GetPixel(x, y);
                c.a = inside;
                icon->SetPixel(x, y, c);
            }
        }
        if (shape.rim)
            engine::paint::Fill(
                *icon,
                [&](Vector2 p) {
                    return engine::paint::Outline(engine::paint::Box(p, centre, half, corner), 6.0f);
                },
                engine::paint::WithAlpha(engine::paint::Hex(0x9fc4ff), 0.35f));
    }

    // A glass bucket holding three rings, as on the stage, in the middle of the tile.
    const engine::RectInt ringRect = art.TorusImage(0).Rect();
    const int ringW = static_cast<int>(kMaster * 0.58f * shape.content);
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

bool Save(const Texture& icon, int n, const std::filesystem::path& file) {
    const std::shared_ptr<Texture> small = icon.Resampled({}, n, n);
    if (small->SavePng(file.string())) return true;
    std::fprintf(stderr, "torello_icons: cannot write %s\n", file.c_str());
    return false;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PutLe(std::string& out, unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A favicon.ico holding PNG pictures (every browser reads those): the header, one entry a size,
// then the pictures.
bool SaveIco(const Texture& icon, const std::vector<int>& sizes, const std::filesystem::path& file) {
    std::vector<std::string> pngs;
    for (int n : sizes) {
        const std::filesystem::path part = file.string() + "." + std::to_string(n) + ".png";
        if (!Save(icon, n, part)) return false;
        pngs.push_back(ReadFile(part));
        std::error_code ec;
        std::filesystem::remove(part, ec);
    }
    std::string out;
    PutLe(out, 0, 2);
    PutLe(out, 1, 2);  // an icon, not a cursor
    PutLe(out, static_cast<unsigned>(sizes.size()), 2);
    size_t offset = 6 + 16 * sizes.size();
    for (size_t i = 0; i < sizes.size(); ++i) {
        PutLe(out, static_cast<unsigned>(sizes[i] % 256), 1);  // 256 is written as 0
        PutLe(out, static_cast<unsigned>(sizes[i] % 256), 1);
        PutLe(out, 0, 2);   // no palette
        PutLe(out, 1, 2);   // planes
        PutLe(out, 32, 2);  // bits a pixel
        PutLe(out, static_cast<unsigned>(pngs[i].size()), 4);
        PutLe(out, static_cast<unsigned>(offset), 4);
        offset += pngs[i].size();
    }
    for (const std::string& png : pngs) out += png;
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (f.good()) return true;
    std::fprintf(stderr, "torello_icons: cannot write %s\n", file.c_str());
    return false;
}

int MakeWebIcons(const std::filesystem::path& out) {
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    GameSounds::Installation sounds;
    GameArt::Installation art;
    const std::shared_ptr<Texture> tile = PaintIcon(art.get());
    const std::shared_ptr<Texture> maskable = PaintIcon(art.get(), kMaskableShape);
    const std::shared_ptr<Texture> touch = PaintIcon(art.get(), kTouchShape);
    const bool ok = Save(*tile, 192, out / "icon-192.png") && Save(*tile, 512, out / "icon-512.png") &&
                    Save(*maskable, 512, out / "icon-maskable-512.png") &&
                    Save(*touch, 180, out / "apple-touch-icon.png") &&
                    SaveIco(*tile, {16, 32, 48}, out / "favicon.ico");
    return ok ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--web") return MakeWebIcons(argv[2]);
    if (argc < 3) {
        std::fprintf(stderr, "usage: torello_icons OUT_DIR SIZE... | torello_icons --web OUT_DIR\n");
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
    const std::shared_ptr<Texture> icon = PaintIcon(art.get());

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
