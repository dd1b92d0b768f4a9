#pragma once
// A game as it was played: what it started from (the ring generator's state, the difficulty, the
// items, the input settings) and, step by step, the stage clock's step and every input the stage
// received, before its step or after it in the same frame. The same start and the same steps give
// the same game, so a replay is checked at its end against the result it recorded (score, level,
// rows and the board).
//
// On disk: "TOREPLAY", the format version, the rules it was played under, the payload's length, the
// payload (little-endian integers, unsigned LEB128 numbers), and a 64-bit FNV-1a checksum of all
// bytes before it. Frames without input whose step is the one before are stored as runs.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

// What the stage receives from its player, whoever that is: a finger, the keys, the autoplayer,
// the game's windows, or a replay.
enum class StageInputKind : uint8_t {
    PointerDown = 1,
    PointerDrag = 2,
    PointerUp = 3,
    MoveLeft = 4,
    MoveRight = 5,
    PullDown = 6,
    PushUp = 7,
    Pause = 8,
    Resume = 9,
    Continue = 10,  // the continue bought
    Decline = 11,   // the continue declined (or not paid for)
    Quit = 12,      // the game left before its end
};
inline constexpr uint8_t kStageInputKindLast = 12;

struct StageInput {
    StageInputKind kind = StageInputKind::PointerDown;
    // Pointer inputs: where the pointer is and where its press began, in the stage's world.
    engine::Vector2 world{};
    engine::Vector2 pressWorld{};
    bool late = false;  // received after the stage's step of its frame (the keys read in Update)

    bool IsPointer() const {
        return kind == StageInputKind::PointerDown || kind == StageInputKind::PointerDrag ||
               kind == StageInputKind::PointerUp;
    }
    bool operator==(const StageInput& o) const {
        return kind == o.kind && late == o.late &&
               (!IsPointer() || (world.x == o.world.x && world.y == o.world.y &&
                                 pressWorld.x == o.pressWorld.x && pressWorld.y == o.pressWorld.y));
    }
};

// The stage clock steps in whole units of 1/65536 s, so its sums are exact and the same on every
// machine; a frame's seconds are rounded to units and the rest carried into the next frame.
inline constexpr double kStageStepUnitsPerSecond = 65536.0;

struct StageReplayFrame {
    uint32_t stepUnits = 0;
    std::vector<StageInput> inputs;  // in the order received (the late ones after the early ones)
};

struct StageBoardSnapshot {
    std::vector<std::vector<int>> buckets;  // ring kinds from the bottom, per column
    std::vector<int> mover;                 // ring kinds from the bottom of the mover
    bool operator==(const StageBoardSnapshot&) const = default;
};

struct StageReplayResult {
    int score = 0;
    int level = 0;
    int totalLines = 0;
    int gold = 0;
    int continues = 0;
    float playSeconds = 0.0f;
    bool finished = false;  // reached its game over (false: left from the pause panel)
    StageBoardSnapshot board;
};

struct StageReplayHeader {
    uint32_t rules = 0;                   // StageRulesVersion() of the build that recorded it
    uint64_t tablesHash = 0;              // the level and item tables it was played with
    std::string build;                    // the recording build's version text
    std::array<uint64_t, 4> ringState{};  // the ring generator at the game's start
    uint64_t clockUnits = 0;              // the stage clock at the game's start
    uint64_t seed = 0;                    // the seed the game was started from (the daily's), or 0
    int difficulty = 0;                   // LevelDifficulty
    std::vector<int> itemIds;
    int inputType = 1;  // InputType
    float swipeDistance = 0.4f;
    float flickSensitivity = 1.5f;
    int64_t startedUnix = 0;  // when the game began, seconds since 1970 (UTC)
    std::string daily;        // the daily board's date, YYYY-MM-DD, or empty
};

struct StageReplay {
    StageReplayHeader header;
    std::vector<StageReplayFrame> frames;
    StageReplayResult result;

    double Seconds() const;  // the stage clock's seconds over all frames
};

inline constexpr uint16_t kStageReplayFormat = 1;
// Raised whenever a rule of play changes what the same inputs do (a timing, a score, a ring's way):
// a replay of other rules is refused rather than played wrongly.
uint32_t StageRulesVersion();

// A file's bytes and why one was refused.
std::vector<uint8_t> EncodeStageReplay(const StageReplay& replay);
struct StageReplayDecoded {
    std::optional<StageReplay> replay;
    std::string error;  // one line saying why the bytes were refused
};
// Refuses bytes that are not a replay, a newer format, other rules or tables, a damaged checksum or
// payload; `tablesHash` 0 skips the tables' check.
StageReplayDecoded DecodeStageReplay(const std::vector<uint8_t>& bytes, uint32_t rules, uint64_t tablesHash);

// Files: written whole (temporary file, flushed, renamed); refused when not a plain file or over 16 MB.
bool WriteStageReplayFile(const std::string& path, const StageReplay& replay, std::string* error);
StageReplayDecoded ReadStageReplayFile(const std::string& path, uint32_t rules, uint64_t tablesHash);

// The 64-bit FNV-1a hash, for checksums and fingerprints.
uint64_t Fnv1a64(const void* data, size_t size, uint64_t hash = 0xcbf29ce484222325ull);

// Where a replayed game differs from what it recorded, as one line; empty when it is the same.
std::string CompareStageReplayResult(const StageReplayResult& recorded, const StageReplayResult& played);

// Records a game as the stage plays it: an input received before the stage's step of a frame waits
// for that step; one received after it joins the frame.
class StageReplayRecorder {
  public:
    // The game starts during a step already taken: that step is the first frame.
    StageReplayRecorder(StageReplayHeader header, uint32_t firstStepUnits);
    void Step(uint32_t stepUnits);
    void Input(StageInput input, bool afterStep);
    size_t FrameCount() const { return replay_.frames.size(); }
    StageReplay Finish(StageReplayResult result);

  private:
    StageReplay replay_;
    std::vector<StageInput> early_;
};
