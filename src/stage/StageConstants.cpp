/*
 * Holds the stage's default tuning values and converts between bucket indices and x positions,
 * with bucket 0 in the centre, odd indices to the right and even ones to the left.
 */
#include "stage/StageConstants.h"

StageConstants::StageConstants()
    : updateTime(0.05f),
      torusKinds(10),
      specialTorusId(100),
      torusPosZ(-2.0f),
      torusPosZforShowNext(-6.0f),
      torusHeight(0.4f),
      torusSpeedBase(0.1f),
      torusWaitTick(0.5f),
      scoreDouble(1000),
      scoreTriple(10000),
      scoreQuater(50000),
      fxPosZGainGold(-3.0f),
      fxPosZAddScore(0.0f),
      moverPosY(-4.0f),
      moverDefaultCapacity(6),
      distanceBetweenBucketAndMover(0.1f),
      bucketWidth(0.9f),
      continueCost(200),
      continueMax(1),
      gainGoldByTorus(2) {}

float StageConstants::bucketPosY() const {
    // Evaluated in this order in single precision: the layout and the touch split both rely on it.
    const float moverTop = moverPosY + static_cast<float>(moverDefaultCapacity) * torusHeight;
    return distanceBetweenBucketAndMover + moverTop;
}

// With a width of 0.9, indices 1, 2 and 3 give 0.9, -0.9 and 1.8.
float StageConstants::GetBucketPosX(int index) const {
    const float side = (index % 2 != 0) ? 1.0f : -1.0f;
    return side * bucketWidth * static_cast<float>((index + 1) / 2);
}

// Inverse of GetBucketPosX: rounds to the nearest column, then folds its signed number into an
// index. At 1.8 column 2 gives index 3; at -0.9 column -1 gives 2.
int StageConstants::GetBucketIndex(float posX) const {
    const float t = posX >= 0.0f ? posX + bucketWidth / 2.0f : posX - bucketWidth / 2.0f;
    const int c = static_cast<int>(t / bucketWidth);
    return c <= 0 ? -2 * c : 2 * c - 1;
}

// Borders alternate outwards too: 0.45, -0.45, 1.35, -1.35.
float StageConstants::GetBucketBorderLinePosX(int index) const {
    const float side = (index % 2 == 0) ? 1.0f : -1.0f;
    return side * (bucketWidth * static_cast<float>(index / 2) + bucketWidth * 0.5f);
}
