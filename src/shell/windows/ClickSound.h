#pragma once
// The shared button click of the stage's windows and the tutorial.

void PlayNormalClick();
