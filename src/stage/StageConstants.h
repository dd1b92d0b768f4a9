#pragma once
// The stage's fixed numbers (timing, ring geometry, fall speed, bonuses, mover size, bucket spacing,
// continue price and limit, gold per gold ring) and the formulas that map a bucket index to its
// column and back. One shared instance: GameStageManager::ConstDefine.

class StageConstants {
  public:
    StageConstants();

    float updateTime;    // one fall step, seconds
    int torusKinds;      // ring types that have an image and a speed factor
    int specialTorusId;  // the ring that matches every type
    float torusPosZ;
    float torusPosZforShowNext;
    float torusHeight;
    float torusSpeedBase;  // fall distance per step at level speed 1
    float torusWaitTick;   // seconds between a landing and the next fall
    int scoreDouble;
    int scoreTriple;
    int scoreQuater;
    float fxPosZGainGold;
    float fxPosZAddScore;
    float moverPosY;
    int moverDefaultCapacity;
    float distanceBetweenBucketAndMover;
    float bucketWidth;
    int continueCost;
    int continueMax;
    int gainGoldByTorus;

    // The y of every bucket's base: a full default mover ends just below it.
    float bucketPosY() const;
    // Bucket 0 in the middle, odd indices to the right, even ones to the left.
    float GetBucketPosX(int index) const;
    // The column under a world x (not limited to the buckets that exist).
    int GetBucketIndex(float posX) const;
    // The border line between columns, in the order the background draws them.
    float GetBucketBorderLinePosX(int index) const;
};
