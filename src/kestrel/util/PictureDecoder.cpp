/*
 * Turns PNG or JPEG bytes into a tightly packed RGBA picture. Decode recognises the format, then
 * CheckPng or CheckJpeg reads the file's own structure, so that a broken or oversized header is
 * refused before SDL_image allocates for it. Only then are the pixels loaded, converted and
 * copied. The stream and surfaces are plain SDL pointers, so each early return must release what
 * is open by then.
 */
#include "kestrel/util/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <climits>
#include <cstring>

namespace Quillon::Kestrel::Util {
namespace {

PicturePtr Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return nullptr;
}

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The CRC-32 that PNG chunks carry, taken a byte at a time through a table built on the first
// call.
uint32_t Crc32(const uint8_t* p, size_t n) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The sides are tested first, so the product stays small. 8192 x 4096 is exactly kMaxPixels and
// fits; 8192 x 8192 has allowed sides but too many pixels.
bool SideFits(uint64_t w, uint64_t h) {
    return w > 0 && h > 0 && w <= PictureDecoder::kMaxSide && h <= PictureDecoder::kMaxSide &&
           w * h <= PictureDecoder::kMaxPixels;
}

// The chunk structure of a PNG, checked whole before libpng sees it: libpng spins forever on some
// cut-off chunks, so every chunk must lie inside the bytes with its checksum right, the header must
// come first with a size we keep, and the file must end.
bool CheckPng(std::span<const uint8_t> bytes, std::string* error) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        if (error) *error = "PNG without its whole signature";
        return false;
    }
    size_t at = 8;
    bool first = true;
    while (true) {
        // Length, type and checksum take 4 bytes each, so 12 is the smallest chunk. The
        // subtraction cannot wrap, because at never passes the end of the data.
        if (bytes.size() - at < 12) {
            if (error) *error = "PNG cut short (no end chunk)";
            return false;
        }
        const uint32_t length = BigEndian32(&bytes[at]);
        // Compared by subtracting from what is left, since adding a huge length to at could
        // overflow a 32-bit size_t.
        if (length > 0x7FFFFFFFu || length > bytes.size() - at - 12) {
            if (error) *error = "PNG chunk reaches past the end of the data";
            return false;
        }
        const uint8_t* type = &bytes[at + 4];
        // The checksum covers type and data but not the length field, hence length + 4 bytes
        // starting at the type.
        if (Crc32(type, length + 4) != BigEndian32(type + 4 + length)) {
            if (error) *error = "PNG chunk checksum does not match";
            return false;
        }
        const bool header = std::memcmp(type, "IHDR", 4) == 0;
        // Refuses both a first chunk that is not the header and a second header later on.
        if (first != header) {
            if (error) *error = "PNG without its header chunk first";
            return false;
        }
        if (header && (length != 13 || !SideFits(BigEndian32(type + 4), BigEndian32(type + 8)))) {
            if (error) *error = "PNG of unsupported size";
            return false;
        }
        first = false;
        at += 12 + length;
        // Bytes after the end chunk are not looked at.
        if (std::memcmp(type, "IEND", 4) == 0) return true;
    }
}

// The size of a JPEG from its frame header, before libjpeg allocates for it.
bool CheckJpeg(std::span<const uint8_t> bytes, std::string* error) {
    // Starts behind the two-byte start marker.
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) break;
        const uint8_t marker = bytes[at + 1];
        // A marker may be preceded by extra 0xFF fill bytes, so only one byte is skipped.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // These markers stand alone, with no length field to step over.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker's, so a length of 16 moves at on
        // by 18.
        const size_t length = (size_t{bytes[at + 2]} << 8) | bytes[at + 3];
        if (length < 2 || at + 2 + length > bytes.size()) break;
        // C4, C8 and CC lie in the same range but do not start a frame.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The size fields end at at + 8, so a shorter segment could not hold them. Height
            // comes before width.
            if (length < 8) break;
            const uint32_t h = (uint32_t{bytes[at + 5]} << 8) | bytes[at + 6];
            const uint32_t w = (uint32_t{bytes[at + 7]} << 8) | bytes[at + 8];
            if (!SideFits(w, h)) {
                if (error) *error = "JPEG of unsupported size";
                return false;
            }
            return true;
        }
        at += 2 + length;
    }
    if (error) *error = "JPEG without a readable frame header";
    return false;
}

}  // namespace

PicturePtr PictureDecoder::Decode(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.empty()) return Fail(error, "no picture data");
    if (bytes.size() > kMaxBytes) return Fail(error, "picture data too large");
    // The stream reads the caller's bytes in place; the size limit above keeps the cast to int in
    // range.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return Fail(error, SDL_GetError());
    // Only the two formats the promotion pictures come in; SDL_image would take many more.
    const char* type = IMG_isPNG(rw) ? "PNG" : IMG_isJPG(rw) ? "JPG" : nullptr;
    if (!type) {
        SDL_RWclose(rw);
        return Fail(error, "not a PNG or JPEG picture");
    }
    std::string problem;
    if (!(type[0] == 'P' ? CheckPng(bytes, &problem) : CheckJpeg(bytes, &problem))) {
        SDL_RWclose(rw);
        return Fail(error, problem);
    }
    // The 1 hands the stream over to be closed, even on failure, so it must not be closed again
    // below.
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, type);
    if (!loaded) {
        const char* text = IMG_GetError();
        return Fail(error, text && *text ? text : "the picture cannot be decoded");
    }
    // RGBA32 means the byte order R, G, B, A on any processor, as Picture requires.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return Fail(error, SDL_GetError());

    auto picture = std::make_shared<Picture>();
    picture->width = rgba->w;
    picture->height = rgba->h;
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    picture->pixels.resize(rowBytes * static_cast<size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row, because a surface's pitch may be wider than its pixels.
        std::memcpy(&picture->pixels[rowBytes * y],
                    static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return picture;
}

}  // namespace Quillon::Kestrel::Util
