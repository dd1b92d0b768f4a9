/*
 * Packs a recorded game into a compact byte format, reads it back, and compares a replayed result
 * with the recorded one. A recording is a head (mark, format, rules, payload length), a payload,
 * and a checksum over both. The payload holds the game's start, its result, then its frames, with
 * each step stored as a difference from the one before. StageReplayRecorder gathers those frames
 * while a game runs: Step opens a frame, and Input adds to the open frame or to the next one.
 */
#include "stage/StageReplay.h"

#include <fmt/format.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

namespace {

constexpr char kMagic[8] = {'T', 'O', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr size_t kHeadBytes = 8 + 2 + 4 + 4;
constexpr size_t kMaxFileBytes = 16u << 20;
// A run token turns one byte into up to 64 frames, so the file's size alone does not bound the
// memory needed. This limit does: 5,184,000 frames.
constexpr size_t kMaxFrames = 60u * 60u * 60u * 24u;  // a day of frames at 60 a second
constexpr size_t kMaxInputsPerFrame = 256;
constexpr size_t kMaxText = 256;
constexpr size_t kMaxColumns = 64;
constexpr size_t kMaxRings = 256;

// Token bytes of a frame.
constexpr uint8_t kRunFirst = 0x00;    // 0x00..0x3f: 1..64 frames of the last step, no input
constexpr uint8_t kDeltaFirst = 0x40;  // 0x40..0x7f: one frame, step = last + (byte - 0x60), no input
constexpr uint8_t kFullFrame = 0x80;   // a frame with inputs: step delta, input count, inputs
constexpr int kDeltaBias = 0x60;

// An input's first byte holds its kind in the low four bits and these flags above, so kinds can go
// no higher than 15.
constexpr uint8_t kInputLateBit = 0x10;
constexpr uint8_t kInputPressBit = 0x20;  // the press is stored (it is not the reference press)
constexpr uint8_t kInputSameXBit = 0x40;  // x is the last pointer input's (a vertical flick)
constexpr uint8_t kInputSameYBit = 0x80;  // y is the last pointer input's (a sideways drag)

class Writer {
  public:
    std::vector<uint8_t> out;

    void Byte(uint8_t b) { out.push_back(b); }
    void Fixed(uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    // Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes AC 02
    // in hex. Numbers below 128 take one byte.
    void Var(uint64_t v) {
        while (v >= 0x80) {
            out.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        out.push_back(static_cast<uint8_t>(v));
    }
    // Moves the sign to the lowest bit, so that small negatives stay short: 0, -1, 1, -2 become 0,
    // 1, 2, 3.
    void Signed(int64_t v) { Var((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
    void Float(float f) { Fixed(std::bit_cast<uint32_t>(f), 4); }
    void Text(std::string_view s) {
        Var(s.size());
        out.insert(out.end(), s.begin(), s.end());
    }
};

// Reads what Writer wrote. The first failure is kept and moves the position to the end, after
// which each read gives zero or an empty text; callers can thus read a whole row of fields and
// test `ok` once.
class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}

    bool ok = true;
    std::string error;

    bool AtEnd() const { return p_ == end_; }
    void Fail(std::string why) {
        if (ok) error = std::move(why);
        ok = false;
        p_ = end_;
    }
    uint8_t Byte() {
        if (p_ == end_) {
            Fail("it ends early");
            return 0;
        }
        return *p_++;
    }
    uint64_t Fixed(int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(Byte()) << (8 * i);
        return v;
    }
    uint64_t Var() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = Byte();
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        Fail("a number runs past 64 bits");
        return 0;
    }
    // A count that must not exceed `limit`.
    size_t Count(size_t limit, const char* what) {
        // Callers size their lists with the result, so a count over the limit becomes 0 and
        // nothing large is allocated.
        const uint64_t v = Var();
        if (v > limit) {
            Fail(fmt::format("{} {} is over the limit of {}", what, v, limit));
            return 0;
        }
        return static_cast<size_t>(v);
    }
    int64_t Signed() {
        const uint64_t v = Var();
        return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
    }
    int Int() {
        const int64_t v = Signed();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            Fail("a number is out of range");
            return 0;
        }
        return static_cast<int>(v);
    }
    float Float() {
        const float f = std::bit_cast<float>(static_cast<uint32_t>(Fixed(4)));
        if (!std::isfinite(f)) Fail("a position or setting is not a finite number");
        return f;
    }
    std::string Text() {
        const size_t n = Count(kMaxText, "a text of");
        if (static_cast<size_t>(end_ - p_) < n) {
            Fail("it ends early");
            return {};
        }
        std::string s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }

  private:
    const uint8_t* p_;
    const uint8_t* end_;
};

void WriteRings(Writer& w, const std::vector<int>& rings) {
    w.Var(rings.size());
    for (int id : rings) w.Signed(id);
}

std::vector<int> ReadRings(Reader& r) {
    std::vector<int> rings(r.Count(kMaxRings, "a column of"));
    for (int& id : rings) id = r.Int();
    return rings;
}

// Compares bits, not values: 0.0 == -0.0 holds, yet storing one as the other would change the
// recording, and a NaN would never equal itself.
bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// What a pointer input is stored against: the last pointer input's place and press.
struct PointerMemory {
    engine::Vector2 world{};
    engine::Vector2 press{};
};

// Stores a pointer input against the one before, in this frame or an earlier one. `last` therefore
// has to live through the whole recording and change exactly as it does in ReadInputs; key moves
// leave it alone.
void WriteInputs(Writer& w, const std::vector<StageInput>& inputs, PointerMemory& last) {
    w.Var(inputs.size());
    for (const StageInput& in : inputs) {
        if (!in.IsPointer()) {
            w.Byte(static_cast<uint8_t>(static_cast<uint8_t>(in.kind) | (in.late ? kInputLateBit : 0)));
            continue;
        }
        // A PointerDown is expected to press at its own place, the other pointer inputs to keep
        // the last press. When that holds, the press costs no bytes: a drag that changes only y
        // takes the kind byte and 4 more.
        const engine::Vector2 reference = in.kind == StageInputKind::PointerDown ? in.world : last.press;
        const bool storePress =
            !SameBits(in.pressWorld.x, reference.x) || !SameBits(in.pressWorld.y, reference.y);
        const bool sameX = SameBits(in.world.x, last.world.x);
        const bool sameY = SameBits(in.world.y, last.world.y);
        w.Byte(static_cast<uint8_t>(static_cast<uint8_t>(in.kind) | (in.late ? kInputLateBit : 0) |
                                    (storePress ? kInputPressBit : 0) | (sameX ? kInputSameXBit : 0) |
                                    (sameY ? kInputSameYBit : 0)));
        if (!sameX) w.Float(in.world.x);
        if (!sameY) w.Float(in.world.y);
        if (storePress) {
            w.Float(in.pressWorld.x);
            w.Float(in.pressWorld.y);
        }
        last.world = in.world;
        last.press = in.pressWorld;
    }
}

std::vector<StageInput> ReadInputs(Reader& r, PointerMemory& last) {
    std::vector<StageInput> inputs(r.Count(kMaxInputsPerFrame, "a frame of inputs numbering"));
    for (StageInput& in : inputs) {
        const uint8_t b = r.Byte();
        const uint8_t kind = b & 0x0f;
        in.kind = static_cast<StageInputKind>(kind);
        // Kind 0 and kinds past the last are refused, and so is a key move carrying any of the
        // three pointer flags (0xe0), which WriteInputs never sets on one.
        if (kind == 0 || kind > kStageInputKindLast || (!in.IsPointer() && (b & 0xe0))) {
            r.Fail(fmt::format("an input of unknown kind {}", b));
            return {};
        }
        in.late = (b & kInputLateBit) != 0;
        if (!in.IsPointer()) continue;
        in.world.x = (b & kInputSameXBit) ? last.world.x : r.Float();
        in.world.y = (b & kInputSameYBit) ? last.world.y : r.Float();
        const engine::Vector2 press = last.press;
        if (b & kInputPressBit) {
            in.pressWorld.x = r.Float();
            in.pressWorld.y = r.Float();
        } else {
            in.pressWorld = in.kind == StageInputKind::PointerDown ? in.world : press;
        }
        last.world = in.world;
        last.press = in.pressWorld;
    }
    return inputs;
}

// The fields carry no names or tags: their order and widths are the format. A field added or moved
// here needs the same change in ReadPayload.
void WritePayload(Writer& w, const StageReplay& rp) {
    const StageReplayHeader& h = rp.header;
    w.Fixed(h.tablesHash, 8);
    w.Text(h.build);
    for (uint64_t word : h.ringState) w.Fixed(word, 8);
    w.Var(h.clockUnits);
    w.Fixed(h.seed, 8);
    w.Signed(h.difficulty);
    w.Var(h.itemIds.size());
    for (int id : h.itemIds) w.Signed(id);
    w.Signed(h.inputType);
    w.Float(h.swipeDistance);
    w.Float(h.flickSensitivity);
    w.Signed(h.startedUnix);
    w.Text(h.daily);

    const StageReplayResult& res = rp.result;
    w.Signed(res.score);
    w.Signed(res.level);
    w.Signed(res.totalLines);
    w.Signed(res.gold);
    w.Signed(res.continues);
    w.Float(res.playSeconds);
    w.Byte(res.finished ? 1 : 0);
    w.Var(res.board.buckets.size());
    for (const auto& column : res.board.buckets) WriteRings(w, column);
    WriteRings(w, res.board.mover);

    w.Var(rp.frames.size());
    uint32_t last = 0;
    PointerMemory pointer;
    // Steps of 1092, 1093, 1093 and 1092 without inputs show the three shapes, in hex: a full
    // frame of 4 bytes (80, the difference in two bytes, 00 for no inputs), 61 for one more, 00
    // for a run of one, and 5f for one less.
    for (size_t i = 0; i < rp.frames.size();) {
        const StageReplayFrame& f = rp.frames[i];
        const int64_t delta = static_cast<int64_t>(f.stepUnits) - static_cast<int64_t>(last);
        if (f.inputs.empty() && delta == 0) {
            size_t run = 1;
            while (run < 64 && i + run < rp.frames.size() && rp.frames[i + run].inputs.empty() &&
                   rp.frames[i + run].stepUnits == last)
                ++run;
            w.Byte(static_cast<uint8_t>(kRunFirst + run - 1));
            i += run;
            continue;
        }
        if (f.inputs.empty() && delta >= -32 && delta <= 31) {
            w.Byte(static_cast<uint8_t>(kDeltaBias + delta));
        } else {
            // Also taken without inputs when the step changes by more than one byte can tell, such
            // as a first frame of 1092 after the starting 0. The input count is then 0.
            w.Byte(kFullFrame);
            w.Signed(delta);
            WriteInputs(w, f.inputs, pointer);
        }
        last = f.stepUnits;
        ++i;
    }
}

// Follows WritePayload's order without stopping at a bad field. `rp` is meaningful only if `r.ok`
// still holds at the end.
void ReadPayload(Reader& r, StageReplay& rp) {
    StageReplayHeader& h = rp.header;
    h.tablesHash = r.Fixed(8);
    h.build = r.Text();
    for (uint64_t& word : h.ringState) word = r.Fixed(8);
    h.clockUnits = r.Var();
    h.seed = r.Fixed(8);
    h.difficulty = r.Int();
    h.itemIds.resize(r.Count(32, "a list of items numbering"));
    for (int& id : h.itemIds) id = r.Int();
    h.inputType = r.Int();
    h.swipeDistance = r.Float();
    h.flickSensitivity = r.Float();
    h.startedUnix = r.Signed();
    h.daily = r.Text();

    StageReplayResult& res = rp.result;
    res.score = r.Int();
    res.level = r.Int();
    res.totalLines = r.Int();
    res.gold = r.Int();
    res.continues = r.Int();
    res.playSeconds = r.Float();
    res.finished = r.Byte() != 0;
    res.board.buckets.resize(r.Count(kMaxColumns, "a board of columns numbering"));
    for (auto& column : res.board.buckets) column = ReadRings(r);
    res.board.mover = ReadRings(r);

    const size_t frames = r.Count(kMaxFrames, "frames numbering");
    rp.frames.reserve(r.ok ? frames : 0);
    uint32_t last = 0;
    PointerMemory pointer;
    auto step = [&](int64_t delta) -> bool {
        // Worked out in 64 bits, as a step is kept in 32 and a difference may be negative; `last`
        // moves only when the result fits.
        const int64_t next = static_cast<int64_t>(last) + delta;
        if (next < 0 || next > std::numeric_limits<uint32_t>::max()) {
            r.Fail("a frame's step is out of range");
            return false;
        }
        last = static_cast<uint32_t>(next);
        return true;
    };
    while (r.ok && rp.frames.size() < frames) {
        const uint8_t t = r.Byte();
        // The 0 that a failed read returns would otherwise pass for a run of one frame.
        if (!r.ok) break;
        if (t < kDeltaFirst) {
            const size_t run = static_cast<size_t>(t - kRunFirst) + 1;
            if (rp.frames.size() + run > frames) {
                r.Fail("a run of frames goes past the frame count");
                break;
            }
            rp.frames.insert(rp.frames.end(), run, StageReplayFrame{last, {}});
        } else if (t < kFullFrame) {
            if (!step(static_cast<int>(t) - kDeltaBias)) break;
            rp.frames.push_back(StageReplayFrame{last, {}});
        } else if (t == kFullFrame) {
            if (!step(r.Signed())) break;
            StageReplayFrame f{last, ReadInputs(r, pointer)};
            rp.frames.push_back(std::move(f));
        } else {
            r.Fail(fmt::format("a frame of unknown kind {}", t));
        }
    }
    // The payload has to be used up exactly; leftovers mean that the count and the frames
    // disagree.
    if (r.ok && !r.AtEnd()) r.Fail("bytes follow the last frame");
}

}  // namespace

// FNV-1a: the exclusive or comes before the multiplication. Passing one result as the next call's
// `hash` goes on over further data, and an empty block returns `hash` unchanged.
uint64_t Fnv1a64(const void* data, size_t size, uint64_t hash) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// A recording carries a rules number, and DecodeStageReplay accepts only the one it is given. The
// number has to change when the same steps and inputs would play out differently.
uint32_t StageRulesVersion() {
    // 1: the stage clock in 1/65536 s units from the game's start, the rings from a stream of their own.
    return 1;
}

double StageReplay::Seconds() const {
    // Summed as whole units and divided once, so rounding does not build up over a long game.
    uint64_t units = 0;
    for (const StageReplayFrame& f : frames) units += f.stepUnits;
    return static_cast<double>(units) / kStageStepUnitsPerSecond;
}

std::vector<uint8_t> EncodeStageReplay(const StageReplay& replay) {
    // The payload is built first because its length goes ahead of it. The checksum is taken last,
    // over everything before it, head included.
    Writer payload;
    WritePayload(payload, replay);
    Writer w;
    w.out.insert(w.out.end(), kMagic, kMagic + sizeof kMagic);
    w.Fixed(kStageReplayFormat, 2);
    w.Fixed(replay.header.rules, 4);
    w.Fixed(payload.out.size(), 4);
    w.out.insert(w.out.end(), payload.out.begin(), payload.out.end());
    w.Fixed(Fnv1a64(w.out.data(), w.out.size()), 8);
    return w.out;
}

// The checks run from the outside in: mark, format, length, checksum, rules, then the payload and
// the tables hash inside it. Each failure returns with `error` set; `replay` is filled only when
// all have passed. A `tablesHash` of 0 skips the tables check.
StageReplayDecoded DecodeStageReplay(const std::vector<uint8_t>& bytes, uint32_t rules, uint64_t tablesHash) {
    StageReplayDecoded d;
    // This asks for at least 26 bytes, so taking the head and the checksum off the size further
    // down cannot wrap below zero.
    if (bytes.size() < kHeadBytes + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        d.error = "not a replay file (no TOREPLAY mark)";
        return d;
    }
    Reader head(bytes.data() + 8, kHeadBytes - 8);
    const auto format = static_cast<uint16_t>(head.Fixed(2));
    const auto fileRules = static_cast<uint32_t>(head.Fixed(4));
    const auto length = static_cast<size_t>(head.Fixed(4));
    if (format == 0 || format > kStageReplayFormat) {
        d.error = fmt::format("replay format {} is not one this build reads (it reads 1 to {})", format,
                              kStageReplayFormat);
        return d;
    }
    if (length != bytes.size() - kHeadBytes - 8) {
        d.error = "damaged: its length does not match its payload";
        return d;
    }
    uint64_t stored = 0;
    for (int i = 0; i < 8; ++i) stored |= static_cast<uint64_t>(bytes[bytes.size() - 8 + i]) << (8 * i);
    if (stored != Fnv1a64(bytes.data(), bytes.size() - 8)) {
        d.error = "damaged: its checksum does not match";
        return d;
    }
    if (fileRules != rules) {
        d.error =
            fmt::format("recorded under other rules (rules {}, this build plays rules {})", fileRules, rules);
        return d;
    }
    StageReplay rp;
    rp.header.rules = fileRules;
    Reader r(bytes.data() + kHeadBytes, length);
    ReadPayload(r, rp);
    if (!r.ok) {
        d.error = "damaged: " + r.error;
        return d;
    }
    if (tablesHash != 0 && rp.header.tablesHash != tablesHash) {
        d.error = fmt::format("recorded with other level or item tables (build {})", rp.header.build);
        return d;
    }
    d.replay = std::move(rp);
    return d;
}

// Writes to a temporary name and renames at the end, so a failed write leaves whatever stood at
// `path` as it was.
bool WriteStageReplayFile(const std::string& path, const StageReplay& replay, std::string* error) {
    const std::vector<uint8_t> bytes = EncodeStageReplay(replay);
    const std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    // Buffered data can still fail to reach the file on closing, so that counts as a failed write
    // too.
    if (f && std::fclose(f) != 0) ok = false;
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

StageReplayDecoded ReadStageReplayFile(const std::string& path, uint32_t rules, uint64_t tablesHash) {
    StageReplayDecoded d;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        d.error = "no such file";
        return d;
    }
    if (!std::filesystem::is_regular_file(status)) {
        d.error = "not a plain file";
        return d;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        d.error = fmt::format("larger than a replay can be ({} bytes at most)", kMaxFileBytes);
        return d;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // An empty file passes here with nothing to read, and the decoder then refuses it as too
    // short.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        d.error = "cannot be read";
        return d;
    }
    return DecodeStageReplay(bytes, rules, tablesHash);
}

// Answers an empty text when the two agree, else one like "score 1200 recorded, 1180 replayed; the
// board differs". The play time is not part of the comparison.
std::string CompareStageReplayResult(const StageReplayResult& rec, const StageReplayResult& got) {
    std::string diff;
    auto add = [&](std::string_view what, auto a, auto b) {
        if (a == b) return;
        diff += fmt::format("{}{} {} recorded, {} replayed", diff.empty() ? "" : "; ", what, a, b);
    };
    add("score", rec.score, got.score);
    add("level", rec.level, got.level);
    add("rows", rec.totalLines, got.totalLines);
    add("gold", rec.gold, got.gold);
    add("continues", rec.continues, got.continues);
    if (rec.finished != got.finished)
        diff += diff.empty() ? "the game's end differs" : "; the game's end differs";
    if (!(rec.board == got.board)) diff += diff.empty() ? "the board differs" : "; the board differs";
    return diff;
}

// The first frame is there from the start, so Input can reach for back() before any Step.
StageReplayRecorder::StageReplayRecorder(StageReplayHeader header, uint32_t firstStepUnits) {
    replay_.header = std::move(header);
    replay_.frames.push_back(StageReplayFrame{firstStepUnits, {}});
}

// Inputs that came before the step belong to the frame it opens, ahead of any late ones. clear()
// follows because a moved-from vector has no promised content.
void StageReplayRecorder::Step(uint32_t stepUnits) {
    replay_.frames.push_back(StageReplayFrame{stepUnits, std::move(early_)});
    early_.clear();
}

// `afterStep` tells where the input falls: late ones join the frame already begun, others wait in
// `early_` for the next Step. The `late` mark keeps the two apart once they share a frame's list.
void StageReplayRecorder::Input(StageInput input, bool afterStep) {
    input.late = afterStep;
    if (afterStep) {
        replay_.frames.back().inputs.push_back(input);
    } else {
        early_.push_back(input);
    }
}

// Hands the frames out by moving them, so this is the recorder's last call; a late Input
// afterwards would have no frame to join.
StageReplay StageReplayRecorder::Finish(StageReplayResult result) {
    replay_.result = std::move(result);
    return std::move(replay_);
}
