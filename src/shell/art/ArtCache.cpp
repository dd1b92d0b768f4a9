/*
 * Keeps drawn sprites and made sounds as files in one folder per build, so a later start reads
 * them back instead of making them again. Open picks the folder; GetSprite and GetSound then go
 * through ReadOrMake, which tries the file, falls back to the caller's make function and writes
 * the result. A file that fails a check is made again, not used. Long sounds load or get made when
 * first heard, through callbacks holding their own path and make function. The folder, counts and
 * write switch share one mutex; with the cache closed, things are simply made each time.
 */
#include "shell/art/ArtCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/io/FileRead.h"
#include "engine/io/Log.h"
#include "shell/art/ArtPixels.h"

namespace fs = std::filesystem;

namespace {

// Version 2 added the checksum over the names and the pixels or samples.
constexpr char kSpriteMagic[8] = {'T', 'R', 'L', 'S', 'P', 'R', '2', '\n'};
constexpr char kSoundMagic[8] = {'T', 'R', 'L', 'S', 'N', 'D', '2', '\n'};
// Checked before a texture is created, so a damaged header can ask for at most 4096 x 4096 x 4
// bytes, which is 64 MiB.
constexpr uint32_t kMaxSide = 4096;
constexpr uint32_t kMaxSamples = 44100u * 2u * 120u;  // two minutes of stereo
// A game and its test programs may share a data folder; a page's storage is its own game's alone.
constexpr size_t kKeptRevisions = engine::platform::kBrowser ? 1 : 3;

// Written and read as raw bytes, 80 in all with no padding between the fields. A change of layout
// needs a new magic, or older files would be read with their fields shifted.
struct SpriteHeader {
    char magic[8];
    uint32_t width, height;
    int32_t rect[4];
    float pivot[2];
    float pixelsPerUnit;
    float border[4];
    uint8_t opaque, smooth;
    uint8_t packed;  // 1: the pixel rows are stored packed (art_pixels), `packedSize` bytes of them
    uint8_t reserved;
    uint16_t spriteNameLength, textureNameLength;
    uint32_t packedSize;
    uint64_t checksum;  // Checksum() over the two names and the pixel rows
};

// Also stored raw, 24 bytes. There is no packed size here, so a packed body runs to the end of the
// file.
struct SoundHeader {
    char magic[8];
    uint32_t samples;
    uint16_t nameLength;
    uint16_t packed;    // 1: the rest of the file is the samples packed (art_pixels)
    uint64_t checksum;  // Checksum() over the name and the samples
};

// A fast 64-bit checksum, eight bytes a step: a flipped bit anywhere changes it. The result does
// not depend on how the bytes are split between calls.
class Checksum {
  public:
    // Whole words are mixed at once and up to seven left-over bytes wait in buffer_. Adding 5
    // bytes and then 6 first leaves 5 pending; the second call takes 3 to fill the word, mixes it
    // and leaves 3.
    void Add(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        total_ += n;
        if (pending_ != 0) {
            const size_t take = std::min(n, sizeof buffer_ - pending_);
            std::memcpy(buffer_ + pending_, p, take);
            pending_ += take, p += take, n -= take;
            // Without this return the code below would store zero bytes and reset pending_, losing
            // what has been gathered so far.
            if (pending_ < sizeof buffer_) return;
            h_ = Mix(h_, Word(buffer_));
            pending_ = 0;
        }
        for (; n >= 8; n -= 8, p += 8) h_ = Mix(h_, Word(p));
        std::memcpy(buffer_, p, n);
        pending_ = n;
    }
    // Works on a copy of the state, so more bytes may be added after a value has been taken.
    uint64_t Value() const {
        uint64_t h = h_;
        if (pending_ != 0) {
            uint8_t last[8] = {};  // the last bytes, padded with zeros
            std::memcpy(last, buffer_, pending_);
            h = Mix(h, Word(last));
        }
        // The length goes in as well, because zero padding alone would give the same last word for
        // "ab" and for "ab" followed by a zero byte.
        h = Mix(h, total_);
        return h ^ (h >> 29);
    }

  private:
    static uint64_t Word(const uint8_t* p) {
        uint64_t word;
        // Copied rather than read through a cast pointer, since p may have any alignment.
        std::memcpy(&word, p, 8);
        return word;
    }
    // Both multipliers are odd and the rotation loses no bits, so each step can be undone. Two
    // inputs that differ in a single word therefore cannot meet again in the later steps.
    static uint64_t Mix(uint64_t h, uint64_t word) {
        h ^= word * 0x9E3779B97F4A7C15ull;
        return ((h << 31) | (h >> 33)) * 0xBF58476D1CE4E5B9ull;
    }
    uint64_t h_ = 0x243F6A8885A308D3ull;
    uint64_t total_ = 0;
    uint8_t buffer_[8] = {};
    size_t pending_ = 0;
};

bool Finite(float v, float limit) {
    // The isfinite test turns away NaN and the infinities before the range is looked at.
    return std::isfinite(v) && v >= -limit && v <= limit;
}

// Every field read back lies in range against the picture it describes (a damaged file must not
// reach the drawing code with a rectangle past the pixels or a border of 1e30).
bool SaneSpriteFields(const SpriteHeader& h) {
    // Widened to 64 bits so that the sums of offset and size below cannot overflow, whatever the
    // file holds.
    const int64_t w = h.width, ht = h.height;
    const int64_t rx = h.rect[0], ry = h.rect[1], rw = h.rect[2], rh = h.rect[3];
    // An all-zero rectangle stands for the whole texture and is valid; any other needs a positive
    // size. In a texture 64 wide, x = 60 with width 8 ends at 68 and is refused.
    const bool wholeTexture = rx == 0 && ry == 0 && rw == 0 && rh == 0;
    if (!wholeTexture && (rx < 0 || ry < 0 || rw <= 0 || rh <= 0 || rx + rw > w || ry + rh > ht))
        return false;
    // Borders are held to the longer side of the drawn area: for 64 by 32, each may be from 0 to
    // 64.
    const float side = static_cast<float>(wholeTexture ? std::max(w, ht) : std::max(rw, rh));
    if (!Finite(h.pivot[0], 1000) || !Finite(h.pivot[1], 1000)) return false;
    if (!std::isfinite(h.pixelsPerUnit) || h.pixelsPerUnit <= 0 || h.pixelsPerUnit > 1e6f) return false;
    for (float b : h.border)
        if (!std::isfinite(b) || b < 0 || b > side) return false;
    return h.opaque <= 1 && h.smooth <= 1 && h.packed <= 1;
}

// The state shared by every call. The mutex is held only for short reads and updates, not while
// files are read or written.
struct State {
    std::mutex mutex;
    std::string folder;
    bool writable = true;  // false after a write failed (a full or read-only disk): stop trying
    ArtCache::Counts counts;
};

State& Shared() {
    // Built on first use, which the language makes safe between threads and independent of the
    // order in which other globals start.
    static State s;
    return s;
}

// A key becomes part of a file name and a revision part of a folder name. With no slash allowed
// and no leading dot, the result names an entry directly inside its parent folder.
bool ValidKey(const std::string& key) {
    if (key.empty() || key.size() > 100 || key[0] == '.') return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

// Returns an empty string both for an unusable key and for a closed cache; callers treat the two
// alike and touch no file. The folder is returned as a copy, so the lock is not needed afterwards.
std::string FolderFor(const std::string& key) {
    if (!ValidKey(key)) return {};
    std::lock_guard lock(Shared().mutex);
    return Shared().folder;
}

void Count(int ArtCache::Counts::*field) {
    std::lock_guard lock(Shared().mutex);
    ++(Shared().counts.*field);
}

// Owns a FILE pointer for the length of a scope. f stays null when opening fails, and the caller
// has to test it before Read, Write or AtEnd.
struct File {
    explicit File(const std::string& path, const char* mode) {
        if (std::string_view(mode) != "rb") {
            f = std::fopen(path.c_str(), mode);
            return;
        }
        // Only a regular file of a sane size is read: a pipe or a device in the cache never holds
        // the start; refused, the entry is painted again.
        std::string why;
        const int fd = engine::OpenRegularFile(path, engine::FileCap::kArtCache, &why);
        if (fd < 0) {
            // A file that does not exist is the ordinary case on a first start, so it gives no
            // warning.
            if (errno != ENOENT) engine::Log::Warning("Art cache: " + why + "; painted again");
            return;
        }
        f = ::fdopen(fd, "rb");
        // On success the stream owns the descriptor and closes it; on failure it is still ours to
        // close.
        if (!f) ::close(fd);
    }
    ~File() {
        if (f) std::fclose(f);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    bool Read(void* p, size_t n) { return std::fread(p, 1, n, f) == n; }
    bool Write(const void* p, size_t n) { return std::fwrite(p, 1, n, f) == n; }
    // Consumes a byte if there is one, so it belongs after the last read.
    bool AtEnd() { return std::fgetc(f) == EOF; }
    FILE* f = nullptr;
};

// Writes through `body` into a temporary file beside `path`, then renames it into place.
template <class Body>
void WriteAtomically(const std::string& path, Body&& body) {
    {
        // The lock sits in its own block because the failure path below takes the same mutex
        // again, and a std::mutex must not be locked twice by one thread.
        std::lock_guard lock(Shared().mutex);
        if (!Shared().writable) return;
    }
    // The temporary file lies in the same folder, so the rename stays within one file system. The
    // process id keeps programs that share the folder from writing into each other's file.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    bool ok = false;
    {
        File out(temp, "wb");
        ok = out.f && body(out);
        // Closing flushes the buffered bytes, so a full disk may show only here. f is then cleared
        // so that the destructor does not close it a second time.
        if (out.f && std::fclose(out.f) != 0) ok = false;
        out.f = nullptr;
    }
    std::error_code ec;
    // The rename replaces an existing entry in one go: a reader finds the old file or the complete
    // new one, not a half-written one.
    if (ok) fs::rename(temp, path, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        engine::Log::Warning("Art cache: cannot write " + path + "; nothing more is written this run");
        std::lock_guard lock(Shared().mutex);
        Shared().writable = false;
    }
}

// Missing leads to a quiet make, Damaged also to a warning and a count. In both cases ReadOrMake
// writes a new file.
enum class ReadResult { Missing, Damaged, Ok };

// `out` is assigned only on the way to Ok, so a damaged file leaves the caller's sprite untouched.
ReadResult ReadSprite(const std::string& path, engine::Sprite& out) {
    File in(path, "rb");
    if (!in.f) return ReadResult::Missing;
    SpriteHeader h{};
    if (!in.Read(&h, sizeof h) || std::memcmp(h.magic, kSpriteMagic, sizeof h.magic) != 0)
        return ReadResult::Damaged;
    if (h.width == 0 || h.height == 0 || h.width > kMaxSide || h.height > kMaxSide || !SaneSpriteFields(h))
        return ReadResult::Damaged;
    std::string spriteName(h.spriteNameLength, '\0'), textureName(h.textureNameLength, '\0');
    if (!in.Read(spriteName.data(), spriteName.size()) || !in.Read(textureName.data(), textureName.size()))
        return ReadResult::Damaged;
    auto tex = engine::Texture::Create(static_cast<int>(h.width), static_cast<int>(h.height), textureName);
    if (!tex) return ReadResult::Damaged;
    uint8_t* pixels = tex->Pixels();
    const size_t row = static_cast<size_t>(h.width) * 4;
    // The texture may keep its rows further apart than the file does. The file holds tight rows of
    // four bytes a pixel, so the two layouts are handled separately below.
    const size_t pitch = static_cast<size_t>(tex->pitch());
    Checksum sum;
    sum.Add(spriteName.data(), spriteName.size());
    sum.Add(textureName.data(), textureName.size());
    if (h.packed) {
        const size_t bytes = row * h.height;
        // Allows packed data to be somewhat larger than the pixels, yet bounds the allocation. For
        // 64 by 64 pixels, 16384 bytes, the limit is 16384 + 2048 + 1024 = 19456.
        if (h.packedSize == 0 || h.packedSize > bytes + bytes / 8 + 1024) return ReadResult::Damaged;
        std::vector<uint8_t> packed(h.packedSize);
        if (!in.Read(packed.data(), packed.size())) return ReadResult::Damaged;
        // The extra buffer is needed only when the rows have gaps between them; otherwise the
        // pixels are unpacked straight into the texture.
        std::vector<uint8_t> rows(pitch == row ? 0 : bytes);
        uint8_t* into = pitch == row ? pixels : rows.data();
        if (!art_pixels::Unpack(packed.data(), packed.size(), into, bytes)) return ReadResult::Damaged;
        sum.Add(into, bytes);
        // The pitch test in the loop condition skips this copy when the pixels are already in
        // place.
        for (uint32_t y = 0; pitch != row && y < h.height; ++y)
            std::memcpy(pixels + y * pitch, rows.data() + y * row, row);
    } else if (pitch == row) {
        if (!in.Read(pixels, row * h.height)) return ReadResult::Damaged;
        sum.Add(pixels, row * h.height);
    } else {
        for (uint32_t y = 0; y < h.height; ++y) {
            if (!in.Read(pixels + y * pitch, row)) return ReadResult::Damaged;
            sum.Add(pixels + y * pitch, row);
        }
    }
    // Bytes left over after the pixels count as damage too, even if the checksum agrees.
    if (!in.AtEnd() || sum.Value() != h.checksum) return ReadResult::Damaged;
    // The pixels were written through a raw pointer, so the texture has to be told of the change
    // once they are complete.
    tex->MarkDirty();
    tex->SetOpaque(h.opaque != 0);
    tex->SetSmooth(h.smooth != 0);
    engine::Sprite s(tex, h.pixelsPerUnit);
    s.rect = {h.rect[0], h.rect[1], h.rect[2], h.rect[3]};
    s.pivot = {h.pivot[0], h.pivot[1]};
    s.border = {h.border[0], h.border[1], h.border[2], h.border[3]};
    s.name = std::move(spriteName);
    out = std::move(s);
    return ReadResult::Ok;
}

// The sprite must have a texture; GetSprite tests that before calling. The fields and the summing
// order must mirror ReadSprite.
void WriteSprite(const std::string& path, const engine::Sprite& s) {
    const engine::Texture& t = *s.texture;
    // The header stores name lengths in 16 bits, and a longer name would be cut to a wrong length.
    if (s.name.size() > 0xFFFF || t.name().size() > 0xFFFF) return;
    SpriteHeader h{};
    std::memcpy(h.magic, kSpriteMagic, sizeof h.magic);
    h.width = static_cast<uint32_t>(t.width());
    h.height = static_cast<uint32_t>(t.height());
    h.rect[0] = s.rect.x, h.rect[1] = s.rect.y, h.rect[2] = s.rect.w, h.rect[3] = s.rect.h;
    h.pivot[0] = s.pivot.x, h.pivot[1] = s.pivot.y;
    h.pixelsPerUnit = s.pixelsPerUnit;
    h.border[0] = s.border.left, h.border[1] = s.border.bottom, h.border[2] = s.border.right,
    h.border[3] = s.border.top;
    h.opaque = t.Opaque() ? 1 : 0;
    h.smooth = t.Smooth() ? 1 : 0;
    h.spriteNameLength = static_cast<uint16_t>(s.name.size());
    h.textureNameLength = static_cast<uint16_t>(t.name().size());
    const size_t row = static_cast<size_t>(t.width()) * 4;
    Checksum sum;
    sum.Add(s.name.data(), s.name.size());
    sum.Add(t.name().data(), t.name().size());
    // Only the visible bytes of each row are summed, not the gap after it. The same picture thus
    // gives the same checksum whatever the pitch of the texture it is later read into.
    if (static_cast<size_t>(t.pitch()) == row) {
        sum.Add(t.Pixels(), row * static_cast<size_t>(t.height()));
    } else {
        for (int y = 0; y < t.height(); ++y)
            sum.Add(t.Pixels() + static_cast<size_t>(y) * static_cast<size_t>(t.pitch()), row);
    }
    h.checksum = sum.Value();
    // A sprite whose own fields would be refused on reading is not written (it would be drawn again
    // on every start).
    if (!SaneSpriteFields(h)) return;
    std::vector<uint8_t> packed;
    // Where packing is not available `packed` stays empty, and emptiness is what marks the file as
    // raw further down.
    if (!art_pixels::Packs()) {
    } else if (static_cast<size_t>(t.pitch()) == row) {
        packed = art_pixels::Pack(t.Pixels(), row * static_cast<size_t>(t.height()));
    } else {
        // Pack takes one unbroken run of bytes, so rows with gaps are first gathered into a tight
        // copy.
        std::vector<uint8_t> rows;
        rows.reserve(row * static_cast<size_t>(t.height()));
        for (int y = 0; y < t.height(); ++y) {
            const uint8_t* from = t.Pixels() + static_cast<size_t>(y) * static_cast<size_t>(t.pitch());
            rows.insert(rows.end(), from, from + row);
        }
        packed = art_pixels::Pack(rows.data(), rows.size());
    }
    h.packed = packed.empty() ? 0 : 1;
    h.packedSize = static_cast<uint32_t>(packed.size());
    WriteAtomically(path, [&](File& out) {
        if (!out.Write(&h, sizeof h) || !out.Write(s.name.data(), s.name.size()) ||
            !out.Write(t.name().data(), t.name().size()))
            return false;
        if (!packed.empty()) return out.Write(packed.data(), packed.size());
        for (int y = 0; y < t.height(); ++y)
            if (!out.Write(t.Pixels() + static_cast<size_t>(y) * static_cast<size_t>(t.pitch()), row))
                return false;
        return true;
    });
}

// The samples of a sound file after its header and name, checked against the header's sum. With
// `keep` null they are only checked, read a block at a time (a tune is megabytes).
bool ReadSoundBody(File& in, const SoundHeader& h, const std::string& name, std::vector<int16_t>* keep) {
    Checksum sum;
    sum.Add(name.data(), name.size());
    // The packed bytes are read to the end of the file, so this branch needs no AtEnd test of its
    // own.
    if (h.packed) {
        std::vector<uint8_t> packed;
        uint8_t block[65536];
        for (size_t n; (n = std::fread(block, 1, sizeof block, in.f)) > 0;) {
            packed.insert(packed.end(), block, block + n);
            // The header's sample count bounds what is gathered: 1000 samples are 2000 bytes raw,
            // and reading gives up beyond 4024.
            if (packed.size() > size_t{h.samples} * 3 + 1024) return false;
        }
        std::vector<int16_t> pcm(h.samples);
        if (!art_pixels::Unpack(packed.data(), packed.size(), reinterpret_cast<uint8_t*>(pcm.data()),
                                pcm.size() * sizeof(int16_t)))
            return false;
        // The sum covers the unpacked samples, so it also catches an unpacking that succeeds with
        // the wrong result. It has to be taken before the move below empties pcm.
        sum.Add(pcm.data(), pcm.size() * sizeof(int16_t));
        if (keep) *keep = std::move(pcm);
        return sum.Value() == h.checksum;
    }
    if (keep) {
        keep->resize(h.samples);
        if (!in.Read(keep->data(), keep->size() * sizeof(int16_t))) return false;
        sum.Add(keep->data(), keep->size() * sizeof(int16_t));
    } else {
        // 32768 samples make a block of 64 KiB, so checking a raw tune takes no more memory than
        // that.
        std::vector<int16_t> block(32768);
        for (size_t left = h.samples; left > 0;) {
            const size_t n = std::min(left, block.size());
            if (!in.Read(block.data(), n * sizeof(int16_t))) return false;
            sum.Add(block.data(), n * sizeof(int16_t));
            left -= n;
        }
    }
    return in.AtEnd() && sum.Value() == h.checksum;
}

// Leaves the file standing at the first byte of the sound data, which is where ReadSoundBody goes
// on. `name` is needed there too, as the checksum begins with it.
ReadResult ReadSoundHead(File& in, SoundHeader& h, std::string& name) {
    if (!in.f) return ReadResult::Missing;
    if (!in.Read(&h, sizeof h) || std::memcmp(h.magic, kSoundMagic, sizeof h.magic) != 0)
        return ReadResult::Damaged;
    // The count is checked before any buffer is sized from it; zero samples is refused because
    // WriteSound does not write an empty clip.
    if (h.samples == 0 || h.samples > kMaxSamples || h.packed > 1) return ReadResult::Damaged;
    name.assign(h.nameLength, '\0');
    return in.Read(name.data(), name.size()) ? ReadResult::Ok : ReadResult::Damaged;
}

// Declared ahead because the callback in ReadSound writes a replacement file.
void WriteSound(const std::string& path, const engine::AudioClip& clip);

// A sound read back: a short one whole; a long one (a tune) checked now and read again only when
// it is first heard, so a silent run never holds it. Should the file be damaged by then, the sound is
// made again.
ReadResult ReadSound(const std::string& path, const std::function<std::shared_ptr<engine::AudioClip>()>& make,
                     std::shared_ptr<engine::AudioClip>& out) {
    constexpr uint32_t kKeptWhole = engine::AudioClip::kSampleRate * 2;  // a second of stereo
    File in(path, "rb");
    SoundHeader h{};
    std::string name;
    if (const ReadResult head = ReadSoundHead(in, h, name); head != ReadResult::Ok) return head;
    if (h.samples <= kKeptWhole) {
        std::vector<int16_t> pcm;
        if (!ReadSoundBody(in, h, name, &pcm)) return ReadResult::Damaged;
        out = engine::AudioClip::FromPcm(std::move(name), std::move(pcm));
        return ReadResult::Ok;
    }
    if (!ReadSoundBody(in, h, name, nullptr)) return ReadResult::Damaged;
    // The callback runs long after this call, so it copies the path and the make function. Samples
    // count both channels: 200000 samples are announced as 100000 frames.
    out = engine::AudioClip::Deferred(name, h.samples / 2, [path, make, samples = h.samples] {
        File again(path, "rb");
        SoundHeader h2{};
        std::string name2;
        std::vector<int16_t> pcm;
        // The clip's length was announced from the first reading, so a file that has since been
        // replaced by one of another length is not accepted.
        if (ReadSoundHead(again, h2, name2) == ReadResult::Ok && h2.samples == samples &&
            ReadSoundBody(again, h2, name2, &pcm))
            return pcm;
        engine::Log::Warning("Art cache: " + path + " was damaged after it was checked; making it again");
        const auto made = make();
        // When nothing can be made the sound ends up with no samples, and no file is written.
        if (!made) return std::vector<int16_t>{};
        WriteSound(path, *made);
        return made->pcm();
    });
    return ReadResult::Ok;
}

void WriteSound(const std::string& path, const engine::AudioClip& clip) {
    const auto& pcm = clip.pcm();
    // The same limits as on reading, so that no file is written that the next start would refuse.
    if (pcm.empty() || pcm.size() > kMaxSamples || clip.name().size() > 0xFFFF) return;
    SoundHeader h{};
    std::memcpy(h.magic, kSoundMagic, sizeof h.magic);
    h.samples = static_cast<uint32_t>(pcm.size());
    h.nameLength = static_cast<uint16_t>(clip.name().size());
    Checksum sum;
    sum.Add(clip.name().data(), clip.name().size());
    sum.Add(pcm.data(), pcm.size() * sizeof(int16_t));
    h.checksum = sum.Value();
    const std::vector<uint8_t> packed =
        art_pixels::Packs()
            ? art_pixels::Pack(reinterpret_cast<const uint8_t*>(pcm.data()), pcm.size() * sizeof(int16_t))
            : std::vector<uint8_t>{};
    h.packed = packed.empty() ? 0 : 1;
    WriteAtomically(path, [&](File& out) {
        if (!out.Write(&h, sizeof h) || !out.Write(clip.name().data(), clip.name().size())) return false;
        if (!packed.empty()) return out.Write(packed.data(), packed.size());
        return out.Write(pcm.data(), pcm.size() * sizeof(int16_t));
    });
}

// Keeps the current folder and the newest others, up to kKeptRevisions in all.
void RemoveOldRevisions(const fs::path& root, const fs::path& current) {
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> others;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        // Only folders whose names start with "rev-" are candidates for removal; anything else in
        // the root is left alone.
        if (p == current || p.filename().string().rfind("rev-", 0) != 0 || !it->is_directory(ec)) continue;
        others.emplace_back(fs::last_write_time(p, ec), p);
    }
    std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // The current folder takes one of the kept places. With three kept, the two newest others stay
    // and removal begins at index 2; with one kept, it begins at 0 and all others go.
    for (size_t i = kKeptRevisions - 1; i < others.size(); ++i) fs::remove_all(others[i].second, ec);
}

}  // namespace

// Every failure ends in Close, so the game goes on with each thing made afresh. Opening again
// starts the counts at zero and allows writing once more after an earlier failure.
void ArtCache::Open(const std::string& root, const std::string& revision) {
    if (root.empty() || !ValidKey(revision)) {
        engine::Log::Warning(
            "Art cache: no usable folder or build revision; everything is drawn at start-up");
        Close();
        return;
    }
    // The prefix has to match the one RemoveOldRevisions looks for, or old folders would pile up.
    const fs::path folder = fs::path(root) / ("rev-" + revision);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        engine::Log::Warning("Art cache: cannot use " + folder.string() +
                             "; everything is drawn at start-up");
        Close();
        return;
    }
    // Marks this build as just used. Reading entries does not change the folder's time, so without
    // this another build's clean-up could take a folder in daily use for an old one.
    fs::last_write_time(folder, fs::file_time_type::clock::now(), ec);
    RemoveOldRevisions(root, folder);
    std::lock_guard lock(Shared().mutex);
    Shared().folder = folder.string();
    Shared().writable = true;
    Shared().counts = {};
}

// Sounds deferred earlier keep the path they captured and may still read or write there after
// this.
void ArtCache::Close() {
    std::lock_guard lock(Shared().mutex);
    Shared().folder.clear();
    Shared().counts = {};
}

bool ArtCache::IsOpen() {
    return !Folder().empty();
}

std::string ArtCache::Folder() {
    std::lock_guard lock(Shared().mutex);
    return Shared().folder;
}

ArtCache::Counts ArtCache::Stats() {
    std::lock_guard lock(Shared().mutex);
    return Shared().counts;
}

std::string ArtCache::BuildRevision() {
#ifdef TORELLO_ART_REVISION
    // A build that cannot look at its own program file (the web build) is given its revision.
    return TORELLO_ART_REVISION;
#else
    // The program file's size and modification time, in hexadecimal, identify the build. Size
    // 4096, 256 seconds and 16 nanoseconds give "1000-100-10", which ValidKey accepts. If the file
    // cannot be examined the result is empty, and Open then leaves the cache closed.
    struct stat st {};
    if (::stat("/proc/self/exe", &st) != 0) return {};
    char text[64];
    std::snprintf(text, sizeof text, "%llx-%llx-%lx", static_cast<unsigned long long>(st.st_size),
                  static_cast<unsigned long long>(st.st_mtim.tv_sec), static_cast<long>(st.st_mtim.tv_nsec));
    return text;
#endif
}

namespace {

// Reads `key`.`extension` from the folder, or makes the thing and writes it there.
template <class T, class Make, class Read, class Write>
T ReadOrMake(const std::string& key, const char* extension, const Make& make, Read read, Write write) {
    const std::string folder = FolderFor(key);
    // An empty path means that nothing is read or written below; the thing is just made and
    // returned.
    const std::string path = folder.empty() ? std::string() : folder + "/" + key + extension;
    if (!path.empty()) {
        T cached{};
        switch (read(path, cached)) {
            case ReadResult::Ok:
                Count(&ArtCache::Counts::read);
                return cached;
            case ReadResult::Damaged:
                Count(&ArtCache::Counts::damaged);
                engine::Log::Warning("Art cache: " + path + " is damaged; making it again");
                break;
            case ReadResult::Missing:
                break;
        }
    }
    // Reached when there is no path, no file or a damaged one. No lock is held here, so a slow
    // make does not block other callers.
    T made = make();
    Count(&ArtCache::Counts::drawn);
    // A failed write is not reported to the caller, who gets the made thing either way.
    if (!path.empty()) write(path, made);
    return made;
}

}  // namespace

namespace {

// Answers false when the cache is closed or the key is unusable, since making the thing ahead
// would then keep nothing. Only the file's presence is tested, so a damaged entry counts as there.
bool Lacks(const std::string& key, const char* extension) {
    const std::string folder = FolderFor(key);
    std::error_code ec;
    return !folder.empty() && !fs::exists(folder + "/" + key + extension, ec);
}

}  // namespace

bool ArtCache::LacksSprite(const std::string& key) {
    return Lacks(key, ".sprite");
}

bool ArtCache::LacksSound(const std::string& key) {
    return Lacks(key, ".sound");
}

engine::Sprite ArtCache::GetSprite(const std::string& key, const std::function<engine::Sprite()>& make) {
    return ReadOrMake<engine::Sprite>(key, ".sprite", make, ReadSprite,
                                      [](const std::string& path, const engine::Sprite& s) {
                                          // A sprite without a texture has no pixels to store; it
                                          // is returned to the caller but not written.
                                          if (s.texture) WriteSprite(path, s);
                                      });
}

std::shared_ptr<engine::AudioClip> ArtCache::GetSound(
    const std::string& key, const std::function<std::shared_ptr<engine::AudioClip>()>& make) {
    return ReadOrMake<std::shared_ptr<engine::AudioClip>>(
        key, ".sound", make,
        [&make](const std::string& path, std::shared_ptr<engine::AudioClip>& out) {
            // `make` may be held by reference here because the read happens before GetSound
            // returns; ReadSound copies it for the deferred case.
            return ReadSound(path, make, out);
        },
        [](const std::string& path, const std::shared_ptr<engine::AudioClip>& clip) {
            if (clip) WriteSound(path, *clip);
        });
}

std::shared_ptr<engine::AudioClip> ArtCache::GetLongSound(
    const std::string& key, std::string name, size_t frames,
    const std::function<std::shared_ptr<engine::AudioClip>()>& make) {
    const std::string folder = FolderFor(key);
    const std::string path = folder.empty() ? std::string() : folder + "/" + key + ".sound";
    std::error_code ec;
    // An existing file is checked at once by GetSound, and if it proves damaged the sound is made
    // now rather than when first heard. `name` and `frames` are not used on this path.
    if (!path.empty() && fs::exists(path, ec)) return GetSound(key, make);
    // Not made yet: made (and written, when the cache is open) the first time it is heard.
    return engine::AudioClip::Deferred(std::move(name), frames, [path, make] {
        // Runs on first hearing, so the sound counts as drawn only then, and a tune that is never
        // heard is neither made nor written.
        const auto made = make();
        Count(&ArtCache::Counts::drawn);
        if (!made) return std::vector<int16_t>{};
        if (!path.empty()) WriteSound(path, *made);
        return made->pcm();
    });
}
