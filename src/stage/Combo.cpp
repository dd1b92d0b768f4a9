/*
 * A combo value of 0.5 runs out after 2.5 seconds.
 */
#include "stage/Combo.h"

void Combo::UpdateXScore(float delayTick) {
    const float next = xScore_ - delayTick / 5.0f;
    xScore_ = next > 0.0f ? next : 0.0f;
}
