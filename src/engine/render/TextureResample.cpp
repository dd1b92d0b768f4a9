#include "engine/render/Texture.h"

// The resampling of a picture to its drawn size: each output pixel averages a few bilinear samples
// of the source in premultiplied alpha, filtered along the rows first and then down the columns.

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/ParallelFor.h"

namespace engine {

void Texture::ResampleInto(RectInt src, int w, int h, RectInt window, uint8_t* out, int outPitch,
                           const int order[4]) const {
    // Every output row depends only on the source, so a big picture is made in bands of rows side
    // by side on the machine's cores (a screen's sky and glows open with it): the same bytes.
    constexpr long long kBandPixels = 64 * 1024;
    const long long pixels = static_cast<long long>(window.w) * window.h;
    const int bands = static_cast<int>(
        std::min<long long>({static_cast<long long>(ParallelThreads(4, 4)), pixels / kBandPixels, window.h}));
    if (bands < 2) {
        ResampleBand(src, w, h, window, out, outPitch, order);
        return;
    }
    ParallelFor(static_cast<size_t>(bands), static_cast<size_t>(bands), [&](size_t b) {
        const int y0 = window.h * static_cast<int>(b) / bands,
                  y1 = window.h * static_cast<int>(b + 1) / bands;
        const RectInt band{window.x, window.y + y0, window.w, y1 - y0};
        ResampleBand(src, w, h, band, out + static_cast<std::ptrdiff_t>(y0) * outPitch, outPitch, order);
    });
}

void Texture::ResampleBand(RectInt src, int w, int h, RectInt window, uint8_t* out, int outPitch,
                           const int order[4]) const {
    if (src.Empty()) src = {0, 0, w_, h_};
    // A rectangle from outside (a damaged file, a bad table) may reach past the picture: only the
    // part that lies on it is read, and nothing at all when none does.
    const long long x0 = std::max<long long>(src.x, 0), y0 = std::max<long long>(src.y, 0);
    const long long x1 = std::min<long long>(static_cast<long long>(src.x) + src.w, w_);
    const long long y1 = std::min<long long>(static_cast<long long>(src.y) + src.h, h_);
    if (x1 <= x0 || y1 <= y0 || w <= 0 || h <= 0) {
        for (int y = 0; y < window.h; ++y)
            std::fill_n(out + y * outPitch, static_cast<size_t>(window.w) * 4, 0);
        return;
    }
    src = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    // Premultiplied sampling, so transparent neighbours do not darken the edges. Each output pixel
    // averages n by n bilinear samples; the weights split into a row part and a column part, so the
    // rows are filtered first (each source row once) and then combined down the columns.
    const float sx = static_cast<float>(src.w) / w, sy = static_cast<float>(src.h) / h;
    const int nx = std::clamp(static_cast<int>(std::ceil(sx)), 1, 4),
              ny = std::clamp(static_cast<int>(std::ceil(sy)), 1, 4);
    struct Taps {
        std::vector<int> index;  // source pixel, 2n a coordinate
        std::vector<float> weight;
    };
    auto makeTaps = [](int outFirst, int outCount, int n, float scale, int first, int count) {
        Taps t;
        t.index.reserve(static_cast<size_t>(outCount * n * 2));
        t.weight.reserve(static_cast<size_t>(outCount * n * 2));
        for (int o = outFirst; o < outFirst + outCount; ++o) {
            for (int i = 0; i < n; ++i) {
                const float f = first + (o + (i + 0.5f) / n) * scale - 0.5f;
                const int k = static_cast<int>(std::floor(f));
                const float frac = f - k;
                t.index.push_back(std::clamp(k, first, first + count - 1));
                t.weight.push_back(1 - frac);
                t.index.push_back(std::clamp(k + 1, first, first + count - 1));
                t.weight.push_back(frac);
            }
        }
        return t;
    };
    // Only the window's part of the whole w by h picture is made.
    const Taps cols = makeTaps(window.x, window.w, nx, sx, src.x, src.w);
    const Taps rows = makeTaps(window.y, window.h, ny, sy, src.y, src.h);
    const size_t colTaps = static_cast<size_t>(nx) * 2, rowTaps = static_cast<size_t>(ny) * 2;
    const uint8_t* in = static_cast<const uint8_t*>(surface_->pixels);
    const int inPitch = pitch();
    // Filtered source rows (premultiplied colour and alpha per output column), made when first
    // needed and let go once every later output row lies below them.
    std::vector<std::vector<float>> filtered(static_cast<size_t>(src.h));
    auto filteredRow = [&](int sourceRow) -> const std::vector<float>& {
        std::vector<float>& row = filtered[static_cast<size_t>(sourceRow - src.y)];
        if (!row.empty()) return row;
        row.assign(static_cast<size_t>(window.w) * 4, 0.0f);
        const uint8_t* line = in + sourceRow * inPitch;
        for (int x = 0; x < window.w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            const size_t t0 = static_cast<size_t>(x) * colTaps;
            for (size_t t = t0; t < t0 + colTaps; ++t) {
                const uint8_t* p = line + cols.index[t] * 4;
                const float a = p[3] * cols.weight[t];
                acc[0] += p[0] * a;
                acc[1] += p[1] * a;
                acc[2] += p[2] * a;
                acc[3] += a;
            }
            std::copy(acc, acc + 4, row.begin() + x * 4);
        }
        return row;
    };
    const float samples = static_cast<float>(nx * ny);
    std::vector<float> acc(static_cast<size_t>(window.w) * 4);
    int released = src.y;
    for (int y = 0; y < window.h; ++y) {
        const size_t t0 = static_cast<size_t>(y) * rowTaps;
        std::fill(acc.begin(), acc.end(), 0.0f);
        for (size_t t = t0; t < t0 + rowTaps; ++t) {
            const float wy = rows.weight[t];
            if (wy == 0.0f) continue;
            const std::vector<float>& row = filteredRow(rows.index[t]);
            for (size_t i = 0; i < acc.size(); ++i) acc[i] += row[i] * wy;
        }
        // Rows above the lowest one this output row used are never needed again.
        int lowest = rows.index[t0];
        for (size_t t = t0; t < t0 + rowTaps; ++t) lowest = std::min(lowest, rows.index[t]);
        for (; released < lowest; ++released)
            std::vector<float>().swap(filtered[static_cast<size_t>(released - src.y)]);
        uint8_t* d = out + y * outPitch;
        for (int x = 0; x < window.w; ++x, d += 4) {
            const float* a4 = &acc[static_cast<size_t>(x) * 4];
            for (int c = 0; c < 3; ++c)
                d[order[c]] =
                    a4[3] > 0 ? static_cast<uint8_t>(std::clamp(a4[c] / a4[3] + 0.5f, 0.0f, 255.0f)) : 0;
            d[order[3]] = static_cast<uint8_t>(std::clamp(a4[3] / samples + 0.5f, 0.0f, 255.0f));
        }
    }
}

}  // namespace engine
