#pragma once
// Decides which released rings are gold: the chance grows with the play time since the last gold
// ring, and a gold ring is certain once the level's delay has passed.

class StageController;

class GoldTorusGenerator {
  public:
    GoldTorusGenerator() = default;

    // The play time since the last gold ring is kept: it carries over to the next board.
    void Init(StageController* stgMng, float delay, int buckets);
    void AddPlaySec(float deltaTime) { playSec_ += deltaTime; }
    // A new game's gold ring waits its full delay (a board of the same game keeps the time played).
    void ResetPlaySec() { playSec_ = 0.0f; }
    bool IsGoldGeneratable();

    float PlaySec() const { return playSec_; }
    float GenerateDelay() const { return generateDelay_; }
    int BucketCount() const { return bucketCount_; }

  private:
    StageController* stageManager_ = nullptr;
    float playSec_ = 0.0f;
    float generateDelay_ = 0.0f;
    int bucketCount_ = 1;
};
