/*
 * Draws each replay frame into a buffer of palette indices and writes the buffers as one looping
 * GIF through giflib. Draw lays out columns, rings and mover in proportion to the picture's size.
 * WriteReplayGif compares each picture with the one before and stores the changed rectangle, which
 * works because PutDelay tells the viewer to leave the earlier picture in place. The output goes
 * to a temporary file beside the target, which is renamed only after it was closed without an
 * error.
 */
#include "shell/replay/ReplayGif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// Palette entries before the rings' colours.
enum : uint8_t { kSky = 0, kGlass = 1, kRim = 2, kMover = 3, kWhite = 4, kFirstRing = 5 };

GifColorType Rgb(float r, float g, float b) {
    // Rounds to the nearest byte after clamping: 0.5 gives 127.5 + 0.5, so 128.
    auto c = [](float v) { return static_cast<GifByteType>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return GifColorType{c(r), c(g), c(b)};
}

class Canvas {
  public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h), kSky) {}
    // Fills up to but not including x1 and y1, clipped to the picture, so a rectangle may lie
    // partly outside or be empty.
    void Fill(int x0, int y0, int x1, int y1, uint8_t c) {
        for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) px_[static_cast<size_t>(y * w_ + x)] = c;
    }
    const std::vector<uint8_t>& Pixels() const { return px_; }

  private:
    int w_, h_;
    std::vector<uint8_t> px_;
};

uint8_t RingIndex(int kind, int ringColors) {
    return kind >= 0 && kind < ringColors ? static_cast<uint8_t>(kFirstRing + kind)
                                          : static_cast<uint8_t>(kWhite);
}

std::vector<uint8_t> Draw(const ReplayGifFrame& f, const ReplayGifLook& look, int ringColors) {
    const int w = look.width, h = look.height;
    Canvas c(w, h);
    // At least one, because an empty board would otherwise divide by zero in the next line.
    const int n = std::max<int>(1, static_cast<int>(f.board.buckets.size()));
    // Four fifths of the width shared among the columns, 40 pixels each at most: a width of 180
    // with 6 columns gives 144 / 6 = 24, and left becomes (180 - 144) / 2 = 18.
    const int colW = std::min(w * 4 / 5 / n, 40);
    const int left = (w - colW * n) / 2;
    const int ringH = std::max(4, h * 6 / 100);
    const int base = h * 70 / 100;  // the columns' floor
    for (int i = 0; i < static_cast<int>(f.board.buckets.size()); ++i) {
        const int x0 = left + i * colW + 2, x1 = left + (i + 1) * colW - 2;
        c.Fill(x0 - 1, h / 20, x1 + 1, base + 1, kRim);
        c.Fill(x0, h / 20, x1, base, kGlass);
        const std::vector<int>& rings = f.board.buckets[static_cast<size_t>(i)];
        for (size_t r = 0; r < rings.size(); ++r) {
            // Ring 0 lies on the floor. With a height of 320, ringH is 19 and base 224, so ring 0
            // covers rows 206 to 222 and ring 1 rows 187 to 203, with two rows of glass between
            // them.
            const int y1 = base - static_cast<int>(r) * ringH - 1;
            c.Fill(x0 + 2, y1 - ringH + 2, x1 - 2, y1, RingIndex(rings[r], ringColors));
        }
    }
    // The mover under its column, its rings stacked from its floor.
    if (f.moverColumn >= 0 && f.moverColumn < n) {
        const int x0 = left + f.moverColumn * colW + 4, x1 = left + (f.moverColumn + 1) * colW - 4;
        const int floor = h - h / 25;
        c.Fill(x0 - 2, floor, x1 + 2, floor + 4, kMover);
        for (size_t r = 0; r < f.board.mover.size(); ++r) {
            const int y1 = floor - static_cast<int>(r) * ringH - 1;
            c.Fill(x0 + 1, y1 - ringH + 2, x1 - 1, y1, RingIndex(f.board.mover[r], ringColors));
        }
    }
    return c.Pixels();
}

bool PutDelay(GifFileType* gif, int delay_cs) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = delay_cs;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
}

// Writes the application extension that makes viewers repeat the animation; it goes right after
// the screen descriptor, ahead of the first frame.
bool PutLoop(GifFileType* gif) {
    static const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType loop[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof app, app) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

}  // namespace

bool WriteReplayGif(const std::string& path, const std::vector<ReplayGifFrame>& frames,
                    const ReplayGifLook& look, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (frames.empty()) return fail("no frames to write");
    // Indices are single bytes, which leaves 256 - 5 = 251 places for ring colours; kinds beyond
    // them fall back to white in RingIndex.
    const int ringColors = std::min<int>(static_cast<int>(look.ringColors.size()), 256 - kFirstRing);
    std::vector<GifColorType> colors(256, GifColorType{0, 0, 0});
    colors[kSky] = Rgb(0.04f, 0.06f, 0.16f);
    colors[kGlass] = Rgb(0.13f, 0.17f, 0.30f);
    colors[kRim] = Rgb(0.42f, 0.50f, 0.68f);
    colors[kMover] = Rgb(0.85f, 0.88f, 0.95f);
    colors[kWhite] = Rgb(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < ringColors; ++i) {
        const engine::Color& c = look.ringColors[static_cast<size_t>(i)];
        colors[static_cast<size_t>(kFirstRing + i)] = Rgb(c.r, c.g, c.b);
    }
    // giflib accepts only a power of two as the map's size, so all 256 entries are passed and the
    // unused ones stay black. The map belongs to this function and is freed on both ways out
    // below.
    ColorMapObject* map = GifMakeMapObject(256, colors.data());
    if (!map) return fail("no memory for the palette");

    const std::string temp = path + ".tmp";
    int code = 0;
    GifFileType* gif = EGifOpenFileName(temp.c_str(), false, &code);
    if (!gif) {
        GifFreeMapObject(map);
        return fail("cannot write " + path + ": " + GifErrorString(code));
    }
    // The delay and loop extensions need GIF89a, and the version has to be set before
    // EGifPutScreenDesc writes the file's header.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, look.width, look.height, 8, kSky, map) == GIF_OK && PutLoop(gif);
    std::vector<uint8_t> last;
    for (const ReplayGifFrame& f : frames) {
        if (!ok) break;
        const std::vector<uint8_t> px = Draw(f, look, ringColors);
        // Only the rectangle that changed (at least a pixel, so every frame has its delay).
        int x0 = 0, y0 = 0, x1 = look.width, y1 = look.height;
        if (!last.empty()) {
            // Starts inside out, so the first differing pixel sets all four edges: a single change
            // at 10, 20 gives 10, 20, 11, 21. Without a change x1 stays 0, which the check after
            // the loops catches.
            x0 = look.width, y0 = look.height, x1 = 0, y1 = 0;
            for (int y = 0; y < look.height; ++y)
                for (int x = 0; x < look.width; ++x) {
                    const size_t i = static_cast<size_t>(y * look.width + x);
                    if (px[i] == last[i]) continue;
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1),
                    y1 = std::max(y1, y + 1);
                }
            if (x1 <= x0) x0 = 0, y0 = 0, x1 = 1, y1 = 1;
        }
        ok = PutDelay(gif, look.delay_cs) &&
             EGifPutImageDesc(gif, x0, y0, x1 - x0, y1 - y0, false, nullptr) == GIF_OK;
        for (int y = y0; ok && y < y1; ++y) {
            // EGifPutLine wants a writable line, so this part of the row is copied out of the
            // const picture.
            std::vector<GifPixelType> row(px.begin() + y * look.width + x0, px.begin() + y * look.width + x1);
            ok = EGifPutLine(gif, row.data(), x1 - x0) == GIF_OK;
        }
        last = px;
    }
    // Runs after a failed write too, and a failed close counts as a failed write. It has to come
    // before the rename, which some platforms refuse while the file is open.
    if (EGifCloseFile(gif, &code) != GIF_OK) ok = false;
    GifFreeMapObject(map);
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, path, ec);
    if (!ok || ec) {
        // On failure the temporary file goes away and a file already at path keeps its old
        // content.
        std::filesystem::remove(temp, ec);
        return fail("cannot write " + path);
    }
    return true;
}
