/*
 * Decodes a GIF held in memory into full-canvas RGBA pictures with display times, plus a loop
 * count. Decode walks the records in file order: an extension may set the frame control or the
 * loop count, and an image is read into a raster, composed over the canvas left by earlier frames
 * and stored as a snapshot. The frame control applies to the next image only. If reading breaks
 * off after at least one complete frame, the frames so far are returned along with the error text;
 * exceeding a limit discards them all.
 */
#include "kestrel/util/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

namespace Quillon::Kestrel::Util {
namespace {

// Read cursor that giflib carries in UserData. It views the caller's bytes without owning them,
// and pos stays at or below bytes.size(), so the subtraction in ReadFromMemory cannot wrap.
struct MemoryReader {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

// Near the end of the data it returns fewer bytes than asked for, which giflib reports as a read
// error.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
    auto* r = static_cast<MemoryReader*>(gif->UserData);
    const size_t n = std::min(static_cast<size_t>(std::max(length, 0)), r->bytes.size() - r->pos);
    if (n > 0) std::memcpy(out, r->bytes.data() + r->pos, n);
    r->pos += n;
    return static_cast<int>(n);
}

// Deleter for unique_ptr, so the early returns in Decode close the giflib handle too.
struct CloseGif {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;  // clipped to the canvas; right and bottom exclusive
};

// Stands for a frame that has no graphics control extension: no delay, no transparent index, no
// disposal.
GraphicsControlBlock DefaultControl() {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.UserInputFlag = false;
    gcb.DelayTime = 0;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    return gcb;
}

// Holds the canvas as four bytes per pixel, fully transparent at first. Disposal describes what
// happens after a frame has been shown, so its mode and rectangle are remembered and acted on at
// the start of the next Draw, once the snapshot has been taken.
class Composer {
  public:
    Composer(int width, int height) : width_(width), height_(height), canvas_(Size(), 0) {}

    // Applies the previous frame's disposal, then draws this frame's pixels over the canvas.
    void Draw(const GifImageDesc& desc, const ColorMapObject& colors, const std::vector<GifPixelType>& raster,
              const GraphicsControlBlock& gcb) {
        if (lastDisposal_ == DISPOSE_BACKGROUND) {
            Clear(lastRect_);
        } else if (lastDisposal_ == DISPOSE_PREVIOUS && !saved_.empty()) {
            canvas_ = saved_;
        }
        // Saved after the earlier disposal and before drawing, so restoring it undoes just this
        // frame.
        if (gcb.DisposalMode == DISPOSE_PREVIOUS) saved_ = canvas_;

        const Rect r = Clip(desc);
        for (int y = r.top; y < r.bottom; ++y) {
            // The raster is addressed relative to the frame and the canvas absolutely: for a frame
            // at Left 10, canvas column 10 takes raster column 0.
            const GifPixelType* row = &raster[static_cast<size_t>(y - desc.Top) * desc.Width];
            uint8_t* out = &canvas_[(static_cast<size_t>(y) * width_ + r.left) * 4];
            for (int x = r.left; x < r.right; ++x, out += 4) {
                const int index = row[x - desc.Left];
                // Indices past the colour table count as transparent rather than reading past it.
                if (index == gcb.TransparentColor || index >= colors.ColorCount) continue;
                const GifColorType& c = colors.Colors[index];
                out[0] = c.Red;
                out[1] = c.Green;
                out[2] = c.Blue;
                out[3] = 255;
            }
        }
        lastDisposal_ = gcb.DisposalMode;
        lastRect_ = r;
    }

    // Copies the canvas, so later drawing leaves earlier pictures unchanged.
    PicturePtr Snapshot() const {
        auto p = std::make_shared<Picture>();
        p->width = width_;
        p->height = height_;
        p->pixels = canvas_;
        return p;
    }

  private:
    size_t Size() const { return static_cast<size_t>(width_) * height_ * 4; }

    // Each edge is clamped on its own: Left 90 with Width 20 on a canvas 100 wide gives 90 to 100.
    Rect Clip(const GifImageDesc& d) const {
        Rect r;
        r.left = std::clamp(d.Left, 0, width_);
        r.top = std::clamp(d.Top, 0, height_);
        r.right = std::clamp(d.Left + d.Width, 0, width_);
        r.bottom = std::clamp(d.Top + d.Height, 0, height_);
        return r;
    }

    // Clears to transparent, not to the file's background colour.
    void Clear(const Rect& r) {
        for (int y = r.top; y < r.bottom; ++y) {
            std::fill_n(&canvas_[(static_cast<size_t>(y) * width_ + r.left) * 4], (r.right - r.left) * 4,
                        uint8_t{0});
        }
    }

    // Initialisation follows this order: canvas_ is sized through Size(), which reads width_ and
    // height_, so both must stay declared before it.
    int width_;
    int height_;
    std::vector<uint8_t> canvas_;
    std::vector<uint8_t> saved_;
    int lastDisposal_ = DISPOSAL_UNSPECIFIED;
    Rect lastRect_;
};

// Puts each line at its final row, so the raster runs top to bottom even for interlaced images. On
// false it may be partly filled, and gif->Error holds the cause.
bool ReadRaster(GifFileType* gif, const GifImageDesc& desc, std::vector<GifPixelType>& raster) {
    const int w = desc.Width;
    const int h = desc.Height;
    raster.assign(static_cast<size_t>(w) * h, 0);
    if (desc.Interlace) {
        // The four passes of an interlaced image: rows 0, 8, 16...; 4, 12...; 2, 6...; 1, 3...
        static constexpr int kStart[] = {0, 4, 2, 1};
        static constexpr int kStep[] = {8, 8, 4, 2};
        // With h = 10 the lines arrive for rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
        for (int pass = 0; pass < 4; ++pass) {
            for (int y = kStart[pass]; y < h; y += kStep[pass]) {
                if (DGifGetLine(gif, &raster[static_cast<size_t>(y) * w], w) == GIF_ERROR) return false;
            }
        }
    } else {
        for (int y = 0; y < h; ++y) {
            if (DGifGetLine(gif, &raster[static_cast<size_t>(y) * w], w) == GIF_ERROR) return false;
        }
    }
    return true;
}

// Reads one extension with its sub-blocks; picks up the frame control and the loop count.
bool ReadExtension(GifFileType* gif, GraphicsControlBlock& gcb, int& loopCount) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    bool netscape = false;
    if (block && code == GRAPHICS_EXT_FUNC_CODE) {
        // The first byte of a giflib block is its length and the data follows. A control block of
        // the wrong length falls back to the defaults.
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_ERROR) gcb = DefaultControl();
    } else if (block && code == APPLICATION_EXT_FUNC_CODE && block[0] == 11) {
        netscape =
            std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0;
    }
    // Runs to the null block even when nothing in it is wanted, because the next record starts
    // only after the last sub-block.
    while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
        if (netscape && block && block[0] >= 3 && block[1] == 1) {
            // Low byte first: the bytes 5 and 1 give 5 + 256 = 261.
            loopCount = block[2] | (block[3] << 8);
            netscape = false;
        }
    }
    return true;
}

// giflib has no text for some of its codes (GifErrorString gives NULL then).
std::string ErrorText(int code) {
    const char* text = GifErrorString(code);
    return text ? std::string(text) : "giflib error " + std::to_string(code);
}

std::optional<GifImage> Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

}  // namespace

// The error pointer may be null. On success its text is overwritten too: empty after a full
// decode, otherwise the reason why reading stopped early.
std::optional<GifImage> GifDecoder::Decode(std::span<const uint8_t> bytes, std::string* error) {
    MemoryReader reader{bytes, 0};
    int code = 0;
    std::unique_ptr<GifFileType, CloseGif> gif(DGifOpen(&reader, &ReadFromMemory, &code));
    if (!gif) return Fail(error, "not a GIF: " + ErrorText(code));

    GifImage image;
    image.width = gif->SWidth;
    image.height = gif->SHeight;
    // Tested before Composer allocates a canvas of this size.
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxSide || image.height > kMaxSide) {
        return Fail(error, "GIF canvas of unsupported size " + std::to_string(image.width) + "x" +
                               std::to_string(image.height));
    }
    const size_t canvasPixels = static_cast<size_t>(image.width) * image.height;

    Composer composer(image.width, image.height);
    GraphicsControlBlock gcb = DefaultControl();
    std::vector<GifPixelType> raster;
    std::string problem;
    const auto deadline = std::chrono::steady_clock::now() + kMaxDecodeTime;
    for (bool more = true; more;) {
        if (std::chrono::steady_clock::now() > deadline) return Fail(error, "GIF takes too long to decode");
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
            problem = ErrorText(gif->Error);
            break;
        }
        switch (type) {
            case IMAGE_DESC_RECORD_TYPE: {
                if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
                    problem = ErrorText(gif->Error);
                    // The break below leaves only the switch; clearing this flag is what ends the
                    // loop.
                    more = false;
                    break;
                }
                const GifImageDesc desc = gif->Image;
                if (desc.Width <= 0 || desc.Height <= 0 || desc.Width > kMaxSide || desc.Height > kMaxSide) {
                    return Fail(error, "GIF frame of unsupported size");
                }
                // Each kept frame costs a whole canvas however small its own rectangle is; the + 1
                // counts the frame about to be read.
                if ((image.frames.size() + 1) * canvasPixels > kMaxTotalPixels ||
                    image.frames.size() >= kMaxFrames) {
                    return Fail(error, "GIF has too many frames to keep");
                }
                // A frame's own colour table takes precedence over the shared one.
                const ColorMapObject* colors = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
                if (!colors) return Fail(error, "GIF frame without a colour table");
                if (!ReadRaster(gif.get(), desc, raster)) {
                    problem = ErrorText(gif->Error);
                    more = false;
                    break;
                }
                composer.Draw(desc, *colors, raster, gcb);
                // Delays are in hundredths of a second: 0 and 1 become kShortDelay, while 10 gives
                // 0.1 seconds.
                const int delay_cs = gcb.DelayTime <= 1 ? 0 : gcb.DelayTime;
                image.frames.push_back(
                    {composer.Snapshot(), delay_cs == 0 ? kShortDelay : delay_cs / 100.0f});
                gcb = DefaultControl();
                break;
            }
            case EXTENSION_RECORD_TYPE:
                if (!ReadExtension(gif.get(), gcb, image.loopCount)) {
                    problem = ErrorText(gif->Error);
                    more = false;
                }
                break;
            case TERMINATE_RECORD_TYPE:
                more = false;
                break;
            default:
                break;
        }
    }
    if (image.frames.empty()) return Fail(error, problem.empty() ? "GIF without frames" : "GIF: " + problem);
    if (error) *error = problem;
    return image;
}

}  // namespace Quillon::Kestrel::Util
