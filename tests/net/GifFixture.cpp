/*
 * Encodes a described animation to GIF bytes, so a test can state each pixel and get a whole file
 * back. Two builders fill in frames, a fixture gathers them with a palette, and encoding feeds
 * them in list order to giflib, whose output callback appends to one vector. The calls follow the
 * order of the file format: screen, optional loop block, then control block, image header and rows
 * for each frame.
 */
#include "GifFixture.h"

#include <stdexcept>

namespace torello::test {
namespace {

// giflib takes a return value other than `length` as a failed write, so the full count goes back.
int WriteToVector(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

void Check(int result, const char* what) {
    if (result == GIF_ERROR) throw std::runtime_error(what);
}

}  // namespace

std::vector<GifColorType> FourColors() {
    return {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
}

GifFixtureFrame Patch(int left, int top, int width, int height, std::vector<uint8_t> indices, int delay_cs,
                      int disposal) {
    GifFixtureFrame f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.indices = std::move(indices);
    f.delay_cs = delay_cs;
    f.disposal = disposal;
    return f;
}

GifFixtureFrame SolidFrame(int width, int height, uint8_t index, int delay_cs) {
    GifFixtureFrame f;
    f.width = width;
    f.height = height;
    f.indices.assign(static_cast<size_t>(width) * height, index);
    f.delay_cs = delay_cs;
    return f;
}

std::vector<uint8_t> GifFixture::Encode() const {
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, &WriteToVector, &error);
    if (!gif) throw std::runtime_error("EGifOpen");
    // Comes before the screen descriptor, since that call writes the version stamp; the extensions
    // below belong to GIF89a.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = GifMakeMapObject(static_cast<int>(colors.size()), colors.data());
    Check(EGifPutScreenDesc(gif, width, height, 8, 0, global), "screen");
    GifFreeMapObject(global);

    if (loopCount >= 0) {
        Check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "leader");
        Check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"), "netscape");
        // Sub-block id 1, then the count with its low byte first: 300 gives 0x2C, 0x01. A count of
        // 0 means looping forever.
        const unsigned char loop[3] = {1, static_cast<unsigned char>(loopCount & 0xFF),
                                       static_cast<unsigned char>(loopCount >> 8)};
        Check(EGifPutExtensionBlock(gif, 3, loop), "loop");
        Check(EGifPutExtensionTrailer(gif), "trailer");
    }

    for (const GifFixtureFrame& f : frames) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = f.disposal;
        gcb.DelayTime = f.delay_cs;
        gcb.TransparentColor = f.transparent;
        GifByteType ext[4];
        // A control block applies to the image that follows it, so it is written ahead of the
        // image header.
        const size_t len = EGifGCBToExtension(&gcb, ext);
        Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext), "gcb");

        ColorMapObject* local = nullptr;
        if (!f.localColors.empty()) {
            local = GifMakeMapObject(static_cast<int>(f.localColors.size()), f.localColors.data());
        }
        Check(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, local), "image");
        if (local) GifFreeMapObject(local);
        std::vector<int> rows;
        if (f.interlace) {
            for (int pass : {0, 1, 2, 3}) {
                // giflib writes rows in the order it gets them, so the interlaced order is made
                // here: a height of 8 gives 0, 4, 2, 6, 1, 3, 5, 7.
                static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
                for (int y = kStart[pass]; y < f.height; y += kStep[pass]) rows.push_back(y);
            }
        } else {
            for (int y = 0; y < f.height; ++y) rows.push_back(y);
        }
        for (int y : rows) {
            std::vector<GifPixelType> line(f.indices.begin() + static_cast<long>(y) * f.width,
                                           f.indices.begin() + static_cast<long>(y + 1) * f.width);
            Check(EGifPutLine(gif, line.data(), f.width), "line");
        }
    }
    // Closing writes the trailer byte, so `out` is a complete file only after this call.
    if (EGifCloseFile(gif, &error) == GIF_ERROR) throw std::runtime_error("EGifCloseFile");
    return out;
}

}  // namespace torello::test
